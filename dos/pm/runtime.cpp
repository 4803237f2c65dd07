// The runtime of the 32-bit DOS programs: what a freestanding C++ program
// needs from outside and no C library provides here. The start (PmMain, from
// the stub), memory and strings, a heap over all the memory DOS gave the
// program, the sliver of <cstdio> the programs and the runtime error report
// print with, and what the unwinder of libgcc_eh and libsupc++ ask for, so
// that exceptions are thrown and caught as in a hosted program.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "dos/pm/dos.hpp"
#include "dos/shared/command_line.hpp"
#include "dos/shared/heap.hpp"
#include "dos/shared/output.hpp"
#include "dos/shared/support.hpp"

extern "C" {
// Placed by pm.ld.
extern char __bss_start[];
extern char __bss_end[];
extern char __heap_start[];
extern char __eh_frame_start[];
using Constructor = void (*)();
extern Constructor __init_array_start[];
extern Constructor __init_array_end[];
// libgcc_eh: the unwind tables of the image, found by the unwinder when an
// exception is thrown. A program that never throws links no unwinder.
void __register_frame_info(const void* begin, void* object) __attribute__((weak));
}

namespace popwin::dos {

namespace {

// A large buffer: each DOS write costs two mode switches.
BufferedOutput<kStandardOutput, 4096> standardOutput;

void WriteError(const char* data, std::size_t bytes) {
  static_cast<void>(standardOutput.Flush());
  while (bytes > 0) {
    const auto part = static_cast<std::uint16_t>(bytes < 0x8000 ? bytes : 0x8000);
    const Result result = Write(kStandardError, data, part);
    if (result.failed || result.value == 0) return;
    data += result.value;
    bytes -= result.value;
  }
}

std::size_t Length(const char* text) {
  std::size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// From the end of the image to the end of the memory DOS gave the program.
FirstFitHeap<16, 0x7FFF0000u> heap;

void PrepareHeap(char* start, char* end) { heap.Prepare(start, end); }
std::size_t Capacity(void* pointer) { return decltype(heap)::Capacity(pointer); }

}  // namespace

void Fatal(const char* message, std::uint8_t status) {
  WriteError(message, Length(message));
  Terminate(status);
}

void* Allocate(std::size_t bytes) { return heap.Allocate(bytes); }
void Release(void* pointer) { heap.Release(pointer); }

bool FlushStandardOutput() { return standardOutput.Flush(); }

}  // namespace popwin::dos

// Memory and strings. The compiler calls these for copies and fills of its
// own, so they are written with the string instructions rather than in C++
// it could turn back into calls of themselves. ES is DS throughout.
extern "C" {
void* memcpy(void* target, const void* source, std::size_t bytes) {
  void* d = target;
  asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(bytes) : : "memory");
  return target;
}

void* memmove(void* target, const void* source, std::size_t bytes) {
  if (target <= source || static_cast<const char*>(source) + bytes <= target) {
    return memcpy(target, source, bytes);
  }
  char* d = static_cast<char*>(target) + bytes - 1;
  const char* s = static_cast<const char*>(source) + bytes - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
  return target;
}

void* memset(void* target, int value, std::size_t bytes) {
  void* d = target;
  asm volatile("rep stosb" : "+D"(d), "+c"(bytes) : "a"(value) : "memory");
  return target;
}

int strcmp(const char* a, const char* b) { return strncmp(a, b, static_cast<std::size_t>(-1)); }

int tolower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
int abs(int value) { return value < 0 ? -value : value; }
// As the C library's: leading blanks, a sign, the decimal digits up to the
// first that is not one.
int atoi(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  unsigned value = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    value = value * 10 + static_cast<unsigned>(*text - '0');
  return static_cast<int>(negative ? 0u - value : value);
}

void* malloc(std::size_t bytes) { return popwin::dos::Allocate(bytes); }
void free(void* block) { popwin::dos::Release(block); }
void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
  void* block = malloc(count * size);
  if (block != nullptr) memset(block, 0, count * size);
  return block;
}
void* realloc(void* block, std::size_t bytes) {
  if (block == nullptr) return malloc(bytes);
  const std::size_t had = popwin::dos::Capacity(block);
  if (bytes <= had) return block;
  void* grown = malloc(bytes);
  if (grown != nullptr) {
    memcpy(grown, block, had);
    free(block);
  }
  return grown;
}

void abort() { popwin::dos::Fatal("popwin: aborted\r\n", 3); }

// The unwinder asks the dynamic loader for the loaded objects' tables only
// when the registered ones do not cover an address: there is no other object.
int dl_iterate_phdr(int (*)(void*, std::size_t, void*), void*) { return 0; }
int _dl_find_object(void*, void*) { return -1; }
// One thread: the unwinder's and the exception pool's locks have nothing to
// wait for.
int pthread_mutex_lock(void*) { return 0; }
int pthread_mutex_unlock(void*) { return 0; }

void* __dso_handle = nullptr;
// Static objects are never destroyed: the program ends by DOS, which takes
// back all its memory.
int __cxa_atexit(void (*)(void*), void*, void*) { return 0; }
}

// An exception nothing catches: the short report, without the demangler the
// hosted one prints the type with.
namespace __gnu_cxx {
void __verbose_terminate_handler() { popwin::dos::Fatal("popwin: uncaught exception\r\n", 3); }
}  // namespace __gnu_cxx

// The part of <cstdio> the programs print with: standard output and
// standard error as DOS handles, and a printf that knows %s, %d, %u, %x and
// %c, with a width (given or *) and the 0 flag.
namespace {
FILE standardOutputFile;
FILE standardErrorFile;

void PutTo(FILE* stream, const char* data, std::size_t bytes) {
  if (stream == &standardOutputFile) {
    popwin::dos::standardOutput.Put(data, bytes);
  } else {
    popwin::dos::WriteError(data, bytes);
  }
}

// Formats into `sink`, which takes each run of characters.
template <typename Sink>
int Format(Sink&& sink, const char* format, va_list args) {
  int written = 0;
  const auto put = [&](const char* data, std::size_t bytes) {
    sink(data, bytes);
    written += static_cast<int>(bytes);
  };
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%' || at[1] == '\0') {
      put(at, 1);
      continue;
    }
    ++at;
    bool zeros = false;
    if (*at == '0') {
      zeros = true;
      ++at;
    }
    int width = 0;
    if (*at == '*') {
      width = va_arg(args, int);
      ++at;
    } else {
      while (*at >= '0' && *at <= '9') width = width * 10 + (*at++ - '0');
    }
    char digits[16];
    int n = 0;
    bool negative = false;
    const char* text = digits;
    std::size_t length = 0;
    switch (*at) {
      case 's':
        text = va_arg(args, const char*);
        length = popwin::dos::Length(text);
        break;
      case 'c':
        digits[0] = static_cast<char>(va_arg(args, int));
        length = 1;
        break;
      case 'd':
      case 'u':
      case 'x': {
        unsigned magnitude;
        if (*at == 'd') {
          const int value = va_arg(args, int);
          negative = value < 0;
          magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        } else {
          magnitude = va_arg(args, unsigned);
        }
        const unsigned base = *at == 'x' ? 16 : 10;
        char reversed[16];
        do {
          reversed[n++] = "0123456789abcdef"[magnitude % base];
          magnitude /= base;
        } while (magnitude != 0);
        int k = 0;
        if (negative) digits[k++] = '-';
        while (n > 0) digits[k++] = reversed[--n];
        length = static_cast<std::size_t>(k);
        break;
      }
      default:
        digits[0] = *at;
        length = 1;
        break;
    }
    for (int pad = width - static_cast<int>(length); pad > 0; --pad) put(zeros ? "0" : " ", 1);
    put(text, length);
  }
  return written;
}
}  // namespace

extern "C" {
FILE* stdout = &standardOutputFile;
FILE* stderr = &standardErrorFile;

int fflush(FILE* stream) {
  if (stream != &standardOutputFile) return 0;
  return popwin::dos::standardOutput.Flush() ? 0 : EOF;
}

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
  const int written = Format(
      [&](const char* data, std::size_t bytes) { PutTo(stream, data, bytes); }, format, args);
  va_end(args);
  return written;
}

int vsnprintf(char* buffer, std::size_t size, const char* format, va_list args) {
  std::size_t used = 0;
  const int written = Format(
      [&](const char* data, std::size_t bytes) {
        for (std::size_t k = 0; k < bytes; ++k, ++used) {
          if (used + 1 < size) buffer[used] = data[k];
        }
      },
      format, args);
  if (size > 0) buffer[used < size ? used : size - 1] = '\0';
  return written;
}

int snprintf(char* buffer, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = vsnprintf(buffer, size, format, args);
  va_end(args);
  return written;
}

void exit(int status) {
  // A write error on standard output is an error, never a silent success.
  if (!popwin::dos::standardOutput.Flush() && status == 0) status = 1;
  popwin::dos::Terminate(static_cast<std::uint8_t>(status));
}
}

namespace {

// main with the command line from the program segment prefix.
int RunMain() {
  const std::uint32_t psp = std::uint32_t{pm_psp_segment} << 4;
  return popwin::dos::RunMainWithCommandLine(
      [psp](std::uint16_t offset) { return popwin::pm::LinearByte(psp + offset); });
}

}  // namespace

// From the stub, in protected mode on the image's own stack.
extern "C" [[noreturn]] void PmMain() {
  memset(__bss_start, 0, static_cast<std::size_t>(__bss_end - __bss_start));
  // The heap runs to the end of the memory DOS gave the program, which the
  // PSP's word at offset 2 names as a segment.
  const std::uint32_t psp = std::uint32_t{pm_psp_segment} << 4;
  const std::uint32_t top = (std::uint32_t{popwin::pm::LinearByte(psp + 2)} |
                             std::uint32_t{popwin::pm::LinearByte(psp + 3)} << 8)
                            << 4;
  char* const end = reinterpret_cast<char*>(top - pm_image_base);
  // A .EXE's header asks DOS for the least heap; a .COM gets whatever there
  // is, which may be too little.
  if (end < __heap_start + 0x10000) popwin::dos::Fatal("popwin: not enough memory\r\n", 1);
  popwin::dos::PrepareHeap(__heap_start, end);
  // The unwinder's own record of the tables (its struct object), which it
  // keeps until the end.
  static void* frameObject[16];
  if (__register_frame_info != nullptr) __register_frame_info(__eh_frame_start, frameObject);
  for (Constructor* constructor = __init_array_start; constructor != __init_array_end;
       ++constructor) {
    (*constructor)();
  }
  exit(RunMain());
}
