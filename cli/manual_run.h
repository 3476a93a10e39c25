// `vertora-calc --manual DIR`: writes the manual (index.html and a page per
// form) into DIR, each file atomically.
#pragma once

#include <ostream>
#include <string>

namespace vertora {

// Makes DIR when it is missing. Returns 0, or 1 after a message on `err`
// naming the folder or file that could not be written and why; a page whose
// name would leave DIR is refused, never written.
int WriteManual(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace vertora
