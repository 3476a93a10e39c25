// CLASS --seek INPUT --target RESULT=VALUE: goal seek, then the run with the value found.
#include "cli/modes/run_form.h"
#include "forms/field_keys.h"

namespace vertora {

int RunSeekMode(const ModeRun& run) {
  const CalcOptions& options = run.options;
  const FormSpec& form = FormNamed(options.form);
  WhatIfOptions request;
  request.fields = options.fields;
  request.seek = options.seek;
  request.target = options.target;
  const std::optional<SeekAnswer> answer = SeekInput(form, request, run.err);
  // SeekInput has already written why no value was found to err, so only the status is left.
  if (!answer) return 1;
  CalcOptions seeded = options;
  const Input* sought = InputByKey(form, answer->input);
  // Removes every typed field for the sought input, by name or by id, so the found value is the
  // only one. The press is the button of the section that holds the target result.
  std::erase_if(seeded.fields, [&](const std::string& field) {
    return InputByKey(form, std::string_view(field).substr(0, field.find('='))) == sought;
  });
  seeded.fields.push_back(answer->input + "=" + answer->value);
  seeded.presses = {std::to_string(answer->button)};
  return RunForm(seeded, run.out, run.err, answer);
}

}  // namespace vertora
