// The call site of an operation: file, line and function, captured by default
// arguments so that a runtime error can name the line that caused it.
#pragma once

namespace popwin {

struct Place {
  const char* file;
  int line;
  const char* function;

  // clang 14 with this libstdc++ lacks std::source_location; the builtins give
  // the same three facts on both compilers, evaluated at the caller's site.
  [[nodiscard]] static constexpr Place Here(const char* file = __builtin_FILE(),
                                            int line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
    return Place{file, line, function};
  }
};

}  // namespace popwin
