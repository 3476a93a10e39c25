// --list: every form, one a line.
#include "cli/form_info.h"
#include "cli/modes/mode.h"

namespace vertora {

int RunListMode(const ModeRun& run) {
  WriteFormList(run.out);
  return 0;
}

}  // namespace vertora
