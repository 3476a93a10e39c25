#pragma once

namespace vertora {

// The whole program behind `vertora-calc`; returns the exit status.
int CalcMain(int argc, char** argv);

}  // namespace vertora
