#pragma once

#include <stdexcept>

namespace vertora {

// The command line (or a CSV header) asks for something that cannot run:
// vertora-calc prints what() as one line and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vertora
