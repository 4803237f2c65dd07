/*
 * Turns an error code and its place into a report, and lets one process-wide handler step in
 * before the program ends. RunError calls that handler first; a handler keeps the program alive
 * only by leaving through an exception, as the one from ThrowingRunErrors does.
 */
#include "popwin/common/error.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace popwin {

namespace {

RunErrorHandler currentHandler;

// Build paths are absolute; the part below the source tree is what a reader
// of the report can find.
const char* RelativeToSourceTree(const char* file) {
#ifdef POPWIN_SOURCE_DIR
  const std::size_t rootLength = std::strlen(POPWIN_SOURCE_DIR);
  // The slash test keeps a sibling directory from matching: with root "/a/pop", "/a/pop/x.cpp"
  // becomes "x.cpp" but "/a/popwin/x.cpp" stays whole.
  if (std::strncmp(file, POPWIN_SOURCE_DIR, rootLength) == 0 && file[rootLength] == '/') {
    return file + rootLength + 1;
  }
#endif
  return file;
}

}  // namespace

const char* ErrorMeaning(ErrorCode code) {
  switch (code) {
    case ErrorCode::IllegalFunctionCall:
      return "Illegal function call";
    case ErrorCode::Overflow:
      return "Overflow";
    case ErrorCode::SubscriptOutOfRange:
      return "Subscript out of range";
  }
  return "Unknown error";
}

std::string DescribeRunError(ErrorCode code, const Place& at) {
  std::string report = "runtime error ";
  report += std::to_string(static_cast<int>(code));
  report += " (";
  report += ErrorMeaning(code);
  report += ") at ";
  report += RelativeToSourceTree(at.file);
  report += ':';
  report += std::to_string(at.line);
  report += " in ";
  report += at.function;
  return report;
}

// Hands back the handler it replaces, so a caller can put that one back later.
RunErrorHandler SetRunErrorHandler(RunErrorHandler handler) {
  const RunErrorHandler previous = currentHandler;
  currentHandler = handler;
  return previous;
}

RunErrorHandler CurrentRunErrorHandler() { return currentHandler; }

void ReportAndExit(ErrorCode code, const Place& at) {
  std::fflush(stdout);
  std::fprintf(stderr, "popwin: %s\n", DescribeRunError(code, at).c_str());
  std::exit(static_cast<int>(code));
}

void RunError(ErrorCode code, Place at) {
  // A handler that returns falls through to the report and exit, so control never comes back to
  // the caller of RunError.
  if (currentHandler.handle != nullptr) currentHandler.handle(currentHandler.context, code, at);
  ReportAndExit(code, at);
}

void ThrowRunError(ErrorCode code, const Place& at) { throw RunErrorThrown{code, at}; }

RunErrorHandler ThrowingRunErrors() {
  return RunErrorHandler{[](void*, ErrorCode code, const Place& at) { ThrowRunError(code, at); },
                         nullptr};
}

}  // namespace popwin
