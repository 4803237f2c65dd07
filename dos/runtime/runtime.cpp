// The DOS runtime: what a freestanding C++ program needs from outside and no
// C library provides here. Copying and filling memory, a heap over the free
// part of the data segment, the few C++ ABI symbols, the sliver of <cstdio>
// that the runtime error report uses, and the start of main with the command
// line as DOS gives it.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "dos/runtime/dos.hpp"
#include "dos/shared/command_line.hpp"
#include "dos/shared/heap.hpp"
#include "dos/shared/output.hpp"
#include "dos/shared/support.hpp"

// Placed by exe.ld: the free bytes between the zeroed storage and the stack.
extern "C" char __heap_start[];
extern "C" char __heap_end[];

extern "C" {
std::uint16_t dos_psp_segment;
}

namespace popwin::dos {

std::uint16_t PspSegment() { return dos_psp_segment; }

namespace {

// A small buffer: it lies in the one data segment beside the session.
BufferedOutput<kStandardOutput, 512> standardOutput;
[[nodiscard]] BufferedOutput<kStandardOutput, 512>& StandardOutput() { return standardOutput; }

// The data segment's free part, prepared on the first request: static
// constructors may allocate before anything else runs.
FirstFitHeap<8, 0xFFF0> heap;
bool heapReady = false;

}  // namespace

void Fatal(const char* message, std::uint8_t status) {
  StandardOutput().Flush();
  const char* end = message;
  while (*end != '\0') ++end;
  static_cast<void>(Write(kStandardError, message, static_cast<std::uint16_t>(end - message)));
  Terminate(status);
}

void* Allocate(std::size_t bytes) {
  if (!heapReady) {
    heap.Prepare(__heap_start, __heap_end);
    heapReady = true;
  }
  return heap.Allocate(bytes);
}

void Release(void* pointer) { heap.Release(pointer); }

}  // namespace popwin::dos

// Memory: the compiler calls these for copies and fills of its own, so they
// are written with the string instructions rather than in C++ it could turn
// back into calls of themselves. ES is DS throughout.
extern "C" void* memcpy(void* target, const void* source, std::size_t bytes) {
  void* d = target;
  asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(bytes) : : "memory");
  return target;
}

extern "C" void* memmove(void* target, const void* source, std::size_t bytes) {
  if (target <= source || static_cast<const char*>(source) + bytes <= target) {
    return memcpy(target, source, bytes);
  }
  char* d = static_cast<char*>(target) + bytes - 1;
  const char* s = static_cast<const char*>(source) + bytes - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
  return target;
}

extern "C" void* memset(void* target, int value, std::size_t bytes) {
  void* d = target;
  asm volatile("rep stosb" : "+D"(d), "+c"(bytes) : "a"(value) : "memory");
  return target;
}

// The end of a run that std::terminate is asked for: the short report.
namespace std {
void terminate() noexcept { popwin::dos::Fatal("popwin: terminated\r\n", 3); }
}  // namespace std

// A throw has nothing on DOS to catch it: it ends the run, as an exception
// that no handler catches ends a hosted one. What it threw is never looked
// at, so there is no type information to keep either.
extern "C" {
void* __cxa_allocate_exception(std::size_t bytes) { return operator new(bytes); }
[[noreturn]] void __cxa_throw(void*, void*, void (*)(void*)) {
  popwin::dos::Fatal("popwin: uncaught exception\r\n", 3);
}
[[noreturn]] void _Unwind_Resume(void*) { popwin::dos::Fatal("popwin: uncaught exception\r\n", 3); }
int __gxx_personality_v0() { return 0; }
void* __cxa_begin_catch(void* exception) { return exception; }
void* popwinClassTypeInfoTable[4] __asm__("_ZTVN10__cxxabiv117__class_type_infoE") = {};
}

extern "C" {
void* __dso_handle = nullptr;
// Static objects are never destroyed: the program ends by DOS, which takes
// back all its memory.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
void __cxa_pure_virtual() { popwin::dos::Fatal("popwin: pure virtual call\r\n", 3); }
}

// The part of <cstdio> and <cstdlib> the runtime error report uses: standard
// output and standard error as DOS handles, and a printf that knows %s, %d,
// %c and %%.
namespace {
FILE standardOutputFile;
FILE standardErrorFile;

void PutTo(FILE* stream, const char* data, std::size_t bytes) {
  if (stream == &standardOutputFile) {
    popwin::dos::StandardOutput().Put(data, bytes);
  } else {
    popwin::dos::StandardOutput().Flush();
    static_cast<void>(
        popwin::dos::Write(popwin::dos::kStandardError, data, static_cast<std::uint16_t>(bytes)));
  }
}
}  // namespace

extern "C" {
FILE* stdout = &standardOutputFile;
FILE* stderr = &standardErrorFile;

int fflush(FILE*) { return popwin::dos::StandardOutput().Flush() ? 0 : EOF; }

std::size_t fwrite(const void* data, std::size_t size, std::size_t count, FILE* stream) {
  PutTo(stream, static_cast<const char*>(data), size * count);
  return count;
}

int fputs(const char* text, FILE* stream) {
  PutTo(stream, text, strlen(text));
  return 0;
}

int fprintf(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = 0;
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%' || at[1] == '\0') {
      PutTo(stream, at, 1);
      ++written;
      continue;
    }
    ++at;
    if (*at == 's') {
      const char* text = va_arg(args, const char*);
      PutTo(stream, text, strlen(text));
      written += static_cast<int>(strlen(text));
    } else if (*at == 'c') {
      const char c = static_cast<char>(va_arg(args, int));
      PutTo(stream, &c, 1);
      ++written;
    } else if (*at == 'd') {
      const int value = va_arg(args, int);
      char digits[12];
      int n = 0;
      unsigned magnitude =
          value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
      do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      if (value < 0) digits[n++] = '-';
      while (n > 0) {
        PutTo(stream, &digits[--n], 1);
        ++written;
      }
    } else {
      PutTo(stream, at, 1);
      ++written;
    }
  }
  va_end(args);
  return written;
}

void exit(int status) {
  // A write error on standard output is an error, never a silent success.
  if (!popwin::dos::StandardOutput().Flush() && status == 0) status = 1;
  popwin::dos::Terminate(static_cast<std::uint8_t>(status));
}

void abort() { popwin::dos::Fatal("popwin: aborted\r\n", 3); }
}

// main with the command line from the program segment prefix.
extern "C" int DosMain() {
  const std::uint16_t psp = popwin::dos::PspSegment();
  const int status = popwin::dos::RunMainWithCommandLine(
      [psp](std::uint16_t offset) { return popwin::dos::FarByte(psp, offset); });
  exit(status);
}
