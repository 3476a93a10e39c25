// The inputs each form had when last closed or pressed ("inputs.json": an
// object of form class name to an object of input name to text). Several
// copies of the program may share the file: each write merges one form's
// inputs into what the file holds then.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vertora {

// Form class name → input name → text (UTF-8).
using RememberedInputs = std::map<std::string, std::map<std::string, std::string>>;

// Past this the file is no longer one this program wrote; what comes
// before is still read.
inline constexpr std::size_t kMaxInputsFileBytes = std::size_t{64} << 20;

struct InputsRead {
  RememberedInputs forms;
  // For the user, once: what was wrong with the file and where it went.
  std::string notice;
  // Why the file could not be read at all (it is then left as it is and
  // never written over), or "".
  std::string fault;
};

// Reads what can be read of the file: every complete field before a fault.
// A damaged file (not JSON, invalid UTF-8, cut short, too large) is moved
// aside to "inputs.json.damaged" so that the next write cannot lose it.
InputsRead LoadRememberedInputs(const std::filesystem::path& file);

// Replaces one form's inputs in the file as it is now; texts a form shows
// for no value, and fields too long for any form, are left out. An empty
// `fields` forgets the form. `read` receives the file's forms afterwards.
// Returns why it failed, or "".
std::string RememberFormInputs(const std::filesystem::path& file, const std::string& form,
                               const std::map<std::string, std::string>& fields, InputsRead& read);

// Whether a field's text is kept as an input.
bool IsKeptInputText(std::string_view utf8);

}  // namespace vertora
