// --verify FILE: each entry of a tape run again, the ones that differ today told.
#include "cli/modes/mode.h"
#include "cli/verify.h"

namespace vertora {

int RunVerifyMode(const ModeRun& run) {
  const std::string& path = run.options.verifyFile;
  if (path == "-") return VerifyTape(run.in, "standard input", run.out, run.err);
  return VerifyTapeFile(path, run.out, run.err);
}

}  // namespace vertora
