// vertora-calc run without a process, over string streams, and the lines
// of what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/calc_main.h"

namespace vertora {

struct CalcRun {
  int status = 0;
  std::string out;
  std::string err;
};

inline CalcRun Calc(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCalc(args, in, out, err);
  return {status, out.str(), err.str()};
}

// The text's lines, split at "\n", without an empty last one.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace vertora
