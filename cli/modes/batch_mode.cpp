// --batch: JSON Lines requests from standard input.
#include "cli/batch.h"
#include "cli/modes/mode.h"

namespace vertora {

int RunBatchMode(const ModeRun& run) {
  return RunBatchLines(run.in, run.out);
}

}  // namespace vertora
