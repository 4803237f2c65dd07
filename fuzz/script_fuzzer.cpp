// Runs arbitrary bytes as a popwin-script script through the interpreter. A
// script error or a runtime error is an outcome like the end of the script;
// a crash, a sanitizer report, a broken guard or a status outside the
// documented ones is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fresh_library.hpp"
#include "popwin/common/error.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::fuzz {

namespace {

constexpr std::array<const char*, 5> kOutcomes = {
    "end of script", "script error", "runtime error 5", "runtime error 6", "runtime error 9"};

Tally tally(kOutcomes);

std::size_t OutcomeOf(int status) {
  switch (status) {
    case 0:
      return 0;
    case script::kScriptErrorStatus:
      return 1;
    case static_cast<int>(ErrorCode::IllegalFunctionCall):
      return 2;
    case static_cast<int>(ErrorCode::Overflow):
      return 3;
    case static_cast<int>(ErrorCode::SubscriptOutOfRange):
      return 4;
    default:
      Broken("RunScript", "a status that is none of 0, 2, 5, 6 and 9");
  }
}

}  // namespace

}  // namespace popwin::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  popwin::fuzz::ThrowRunErrors();
  popwin::fuzz::tally.PrintAtExit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace popwin;
  using namespace popwin::fuzz;
  (void)FreshLibrary();
  const script::ScriptRun run =
      script::RunScript(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t outcome = OutcomeOf(run.status);
  tally.Returned(outcome);
  if ((run.status == 0) != run.errors.empty()) {
    Broken("RunScript", "an error message without an error, or an error without one");
  }
  CheckAfter("RunScript");
  return 0;
}
