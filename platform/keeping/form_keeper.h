// What the desktop program keeps of the user's work: each form's inputs
// (restored when it opens again), the calculation tape, and the scenario
// files opened lately. Its files live in one data folder (the desktop's
// application data folder in the program, a scratch one in tests).
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "keep/form_request.h"
#include "keep/remembered_inputs.h"
#include "keep/tape_file.h"

namespace vertora {

class QtDialogHost;

// The raw lines of the tape, read when the tape window first needs them.
struct TapeLines {
  std::string bytes;
  // Where each complete entry's line is in `bytes` (offset, size; no LF).
  std::vector<std::pair<std::size_t, std::size_t>> spans;

  std::size_t size() const { return spans.size(); }
  std::string_view line(std::size_t index) const {
    return std::string_view(bytes).substr(spans[index].first, spans[index].second);
  }
};

class FormKeeper {
 public:
  // Removes the temporary files that a copy killed while writing left in
  // the folder.
  explicit FormKeeper(const QString& dataFolder);
  ~FormKeeper();
  FormKeeper(const FormKeeper&) = delete;
  FormKeeper& operator=(const FormKeeper&) = delete;

  // The keeper form windows use; none (tests of other things) keeps nothing.
  static FormKeeper* current();
  static void install(FormKeeper* keeper);
  // The desktop's application data folder.
  static QString defaultFolder();

  // "Remember inputs", kept in the settings; turning it off forgets them.
  bool remembersInputs() const;
  void setRemembersInputs(bool remember);
  // The inputs a form had when it was last closed or pressed (by control id).
  std::vector<std::pair<int, std::u16string>> rememberedInputs(const FormSpec& form) const;
  // Keeps the window's inputs now, merged into what the file holds (another
  // copy of the program may have kept other forms). Returns why it failed,
  // or "".
  QString rememberInputs(const QtDialogHost& host, const FormSpec& form);
  // Once: what was wrong with the remembered inputs' file, and where it went.
  QString takeInputsNotice();

  // Why the last write of the tape, or of the remembered inputs, failed
  // ("" when both last succeeded): form windows show it until they do.
  const QString& tapeFault() const { return tapeFault_; }
  const QString& inputsFault() const { return inputsFault_; }
  const QString& writeFault() const { return tapeFault_.isEmpty() ? inputsFault_ : tapeFault_; }

  // Appends the entry of a press of `button` on the window's current
  // inputs, synced, and keeps it for a tape window that is open. Returns
  // why it was not added, or why the oldest entries could not move to the
  // rotated file; "" when all went well.
  QString recordPress(const QtDialogHost& host, const FormSpec& form, int button);

  // The tape, loaded on first use; `problem` says once what was skipped.
  const TapeLines& tape();
  QString takeTapeProblem();
  // Keeps only the lines not in `removed` (indices into tape());
  // everything when `removed` is empty and `all` is set. Entries another
  // copy of the program added since tape() read the file stay.
  QString removeFromTape(const std::vector<std::size_t>& removed, bool all = false);
  TapeFile& tapeFile() { return tapeFile_; }
  // Entries added since the tape was loaded bump this.
  std::size_t tapeRevision() const { return tapeRevision_; }

  // Scenario files opened or saved, newest first.
  QStringList recentScenarios() const;
  void addRecentScenario(const QString& path);

  // A request for the next form window of its form to open with: its
  // fields in place of remembered ones, its keys pressed once it shows.
  void setPendingRequest(FormRequest request) { pending_ = std::move(request); }
  std::optional<FormRequest> takePendingRequest(const FormSpec& form);

  // The window's inputs, every one of the form once.
  static HeadlessRequest CurrentInputs(const QtDialogHost& host, const FormSpec& form);

 private:
  void loadRemembered() const;

  QString folder_;
  TapeFile tapeFile_;
  mutable std::optional<RememberedInputs> remembered_;
  mutable QString inputsNotice_;
  QString tapeFault_;
  QString inputsFault_;
  std::optional<TapeLines> tape_;
  QString tapeProblem_;
  std::size_t tapeRevision_ = 0;
  std::optional<FormRequest> pending_;
};

}  // namespace vertora
