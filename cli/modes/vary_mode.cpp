// CLASS --vary ... --result ...: a what-if table over one or two inputs.
#include "cli/modes/mode.h"
#include "cli/what_if_run.h"

namespace vertora {

std::string_view VaryProblem(const CalcOptions& options) {
  return options.vary.size() > 2 ? "--vary goes once or twice" : "";
}

int RunVaryMode(const ModeRun& run) {
  const CalcOptions& options = run.options;
  WhatIfOptions request;
  request.fields = options.fields;
  request.vary = options.vary;
  request.results = options.results;
  request.table = options.table;
  request.json = options.json;
  return RunWhatIfTable(FormNamed(options.form), request, run.out, run.err);
}

}  // namespace vertora
