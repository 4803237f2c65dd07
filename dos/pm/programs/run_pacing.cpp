// A run's pace on the PC machine: the adapter's own. A display's clock is
// never given on DOS (the runner refuses --live), and a wait on the status
// port already waits for the real retrace.
#include "tools/script/run_pacing.hpp"

namespace popwin::script {

struct RunPacing::Paced {};

RunPacing::RunPacing(Machine&, const ScriptDisplay&) {}

RunPacing::~RunPacing() = default;

void RunPacing::End() {}

}  // namespace popwin::script
