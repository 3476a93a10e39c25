// --manual DIR: the manual of every form written into DIR.
#include "cli/manual_run.h"
#include "cli/modes/mode.h"

namespace vertora {

int RunManualMode(const ModeRun& run) {
  return WriteManual(run.options.manualDir, run.out, run.err);
}

}  // namespace vertora
