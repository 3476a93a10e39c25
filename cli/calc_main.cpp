#include "cli/calc_main.h"

#include <iostream>
#include <string>

#include "cli/batch.h"

namespace vertora {

int CalcMain(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) != "--batch") {
    std::cerr << "usage: vertora-calc --batch\n";
    return 2;
  }
  int status = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    nlohmann::ordered_json out;
    try {
      out = RunBatchRequest(nlohmann::json::parse(line));
    } catch (const std::exception& fault) {
      out = {{"error", fault.what()}};
      status = 1;
    }
    std::cout << out.dump() << std::endl;
  }
  return status;
}

}  // namespace vertora
