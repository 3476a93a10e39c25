#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vertora {

// The whole of `vertora-calc` on the process's standard streams; returns
// the exit status.
int CalcMain(int argc, char** argv);

// The same over given streams, for tests; `args` leaves out the program name.
// Status: 0 done; 1 a request or row erred, or `out` stopped taking output;
// 2 a usage error, told on `err` in one line.
int RunCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace vertora
