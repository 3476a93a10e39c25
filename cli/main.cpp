// vertora-calc: the calculator forms from the shell and in batch.
#include "cli/calc_main.h"

int main(int argc, char** argv) {
  return vertora::CalcMain(argc, argv);
}
