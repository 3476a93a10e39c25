// `vertora-calc --verify FILE`: runs every entry of a tape (or any JSON
// Lines file of requests with their "results") again and prints each one
// whose results differ today: an audit that a figure can be obtained again.
#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace vertora {

// `name` names the input in messages. A last line cut short (the write a
// crash interrupted) is skipped with one note on `err`. Returns 0 when
// every entry gives its recorded results, 1 when one differs or cannot run.
int VerifyTape(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err);
// The same over a file, opened only when it is a regular one (a FIFO would
// wait for a writer forever). Throws UsageError when it cannot be opened.
int VerifyTapeFile(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vertora
