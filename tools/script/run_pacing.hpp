// The display's pace on the machine a script runs on, for the run: what a
// live display asks for (ScriptDisplay's clock and pace). Each build gives
// its machine's own definition: the emulated machine is paced by the clock
// (run_pacing.cpp), a real adapter keeps its own pace.
#pragma once

#include <memory>

#include "popwin/machine.hpp"
#include "tools/script/interpreter.hpp"

namespace popwin::script {

class RunPacing {
 public:
  // Paces `machine` by the display's clock, when it has one, until End or
  // the end of the object's lifetime (an exception's too).
  RunPacing(Machine& machine, const ScriptDisplay& display);
  ~RunPacing();
  RunPacing(const RunPacing&) = delete;
  RunPacing& operator=(const RunPacing&) = delete;

  // The machine unpaced again, with the source it had before.
  void End();

 private:
  struct Paced;
  std::unique_ptr<Paced> paced_;
};

}  // namespace popwin::script
