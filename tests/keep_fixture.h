// What the tests of keeping share: a scratch folder, whole-file reads and
// writes, and a tape entry of the time-value-of-money form.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/catalogue.h"
#include "forms/field_keys.h"
#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "keep/tape.h"

namespace vertora {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vertora-keep-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(path_);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Read(const fs::path& path) {
  return ReadWholeFile(path, nullptr, std::size_t{1} << 30).value_or("<unreadable>");
}

// An entry of a press of TVM's solve_pmt with present value `pv`.
inline TapeEntry SampleEntry(const std::string& pv) {
  const FormSpec& tvm = *FindForm("TVM");
  HeadlessRequest run;
  for (const Input* input : DistinctInputs(tvm)) run.fields.emplace_back(input->id, u"");
  const auto set = [&](std::string_view name, std::u16string text) {
    for (auto& [id, shown] : run.fields) {
      if (id == tvm.inputNamed(name)->id) shown = std::move(text);
    }
  };
  set("n", u"360");
  set("i", u"6");
  set("pv", U16(pv));
  set("fv", u"0");
  run.presses = {tvm.sectionNamed("solve_pmt")->button};
  return TapeEntryOf(tvm, run, RunHeadless(tvm, run), "2026-03-01T14:05:09+01:00");
}

}  // namespace vertora
