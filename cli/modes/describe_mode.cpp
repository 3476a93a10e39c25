// --describe CLASS: a form's sections and fields, as text or JSON.
#include "cli/form_info.h"
#include "cli/modes/mode.h"

namespace vertora {

int RunDescribeMode(const ModeRun& run) {
  const FormSpec& form = FormNamed(run.options.describe);
  run.options.json ? WriteFormDescriptionJson(form, run.out) : WriteFormDescription(form, run.out);
  return 0;
}

}  // namespace vertora
