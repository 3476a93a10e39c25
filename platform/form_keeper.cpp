/*
 * Keeps per-form state for the Qt windows. Remembered inputs live in inputs.json behind a
 * QSettings switch, the tape is handled through a TapeFile, and a list of recent scenarios sits in
 * QSettings. install and current make one keeper reachable. The remembered inputs are read once
 * into remembered_, and each save rewrites the whole file from it. The tape is read lazily into
 * tape_, which recordPress extends after each append and removeFromTape rebuilds after writing;
 * tapeRevision_ counts each change to the tape.
 */
#include "platform/form_keeper.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <charconv>
#include <nlohmann/json.hpp>

#include "forms/field_keys.h"
#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "platform/qt_dialog_host.h"

namespace vertora {
namespace {

// A function-local static holds the pointer; the destructor clears it only if it still points at
// that keeper.
FormKeeper*& CurrentKeeper() {
  static FormKeeper* keeper = nullptr;
  return keeper;
}

const QString kRememberKey = QStringLiteral("keep/rememberInputs");
const QString kRecentKey = QStringLiteral("keep/recentScenarios");
constexpr int kRecentCount = 8;
constexpr std::size_t kMaxInputsBytes = std::size_t{64} << 20;

std::filesystem::path PathIn(const QString& folder, const char* name) {
  return std::filesystem::path(QDir(folder).filePath(QString::fromLatin1(name)).toStdString());
}

}  // namespace

FormKeeper::FormKeeper(const QString& dataFolder)
    : folder_(dataFolder), tapeFile_(PathIn(dataFolder, "tape.jsonl")) {}

FormKeeper::~FormKeeper() {
  if (CurrentKeeper() == this) CurrentKeeper() = nullptr;
}

FormKeeper* FormKeeper::current() {
  return CurrentKeeper();
}
void FormKeeper::install(FormKeeper* keeper) {
  CurrentKeeper() = keeper;
}

QString FormKeeper::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool FormKeeper::remembersInputs() const {
  return QSettings().value(kRememberKey, true).toBool();
}

void FormKeeper::setRemembersInputs(bool remember) {
  QSettings().setValue(kRememberKey, remember);
  if (remember) return;
  // Turning remembering off empties the in-memory copy and deletes the file. Errors are ignored,
  // so a file that cannot be removed stays.
  remembered_.emplace();
  std::error_code ignored;
  std::filesystem::remove(PathIn(folder_, "inputs.json"), ignored);
}

void FormKeeper::loadRemembered() const {
  // The file is read only once; changes made to it later by other copies are not seen here.
  if (remembered_) return;
  remembered_.emplace();
  const auto bytes = ReadWholeFile(PathIn(folder_, "inputs.json"), nullptr, kMaxInputsBytes);
  // A missing or unreadable file gives "", which parses to a discarded value rather than an
  // object.
  const auto all = nlohmann::json::parse(bytes.value_or(""), nullptr, false);
  if (!all.is_object()) return;  // unreadable or spoilt: the forms open empty
  for (const auto& [form, fields] : all.items()) {
    if (!fields.is_object()) continue;
    for (const auto& [name, text] : fields.items()) {
      // Forms that are not objects and texts that are not strings are skipped, and the rest of the
      // file still loads.
      if (text.is_string()) (*remembered_)[form][name] = text.get<std::string>();
    }
  }
}

std::vector<std::pair<int, std::u16string>> FormKeeper::rememberedInputs(
    const FormSpec& form) const {
  std::vector<std::pair<int, std::u16string>> inputs;
  // While remembering is off, nothing is returned, even if remembered_ holds inputs.
  if (!remembersInputs()) return inputs;
  loadRemembered();
  const auto found = remembered_->find(std::string(form.className));
  if (found == remembered_->end()) return inputs;
  for (const auto& [name, text] : found->second) {
    const Input* input = form.inputNamed(name);
    auto utf16 = Utf8ToUtf16(text);
    // Names the form no longer has, and texts that are not valid UTF-8, are dropped.
    if (input != nullptr && utf16) inputs.emplace_back(input->id, std::move(*utf16));
  }
  return inputs;
}

HeadlessRequest FormKeeper::CurrentInputs(const QtDialogHost& host, const FormSpec& form) {
  HeadlessRequest request;
  // Cleared so the request holds only fields; recordPress adds the one press itself.
  request.presses.clear();
  for (const Input* input : DistinctInputs(form)) {
    request.fields.emplace_back(input->id, host.itemText(input->id));
  }
  return request;
}

QString FormKeeper::rememberInputs(const QtDialogHost& host, const FormSpec& form) {
  if (!remembersInputs()) return {};
  loadRemembered();
  auto& fields = (*remembered_)[std::string(form.className)];
  // The form's old entry is cleared first, so names the form no longer lists disappear from the
  // file.
  fields.clear();
  for (const auto& [id, text] : CurrentInputs(host, form).fields) {
    fields[std::string(form.nameOf(id))] = Utf16ToUtf8(text);
  }
  // Every form in memory is written, not just this one, with one tab per indent level.
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const auto& [className, texts] : *remembered_) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, text] : texts) object[name] = text;
    all[className] = std::move(object);
  }
  // mkpath lets the first save work in a fresh folder. Its result is unchecked; a failing write
  // reports the problem instead.
  QDir().mkpath(folder_);
  return QString::fromStdString(WriteFileAtomically(
      PathIn(folder_, "inputs.json"),
      all.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + '\n'));
}

namespace {

// A field still showing a figure a solve wrote is read at the figure's full
// value (as the press itself reads it): the tape gives that value in full,
// so that replaying the entry gives the figures the window showed.
void WriteFullValues(const QtDialogHost& host, HeadlessRequest& request) {
  const auto* calculator = dynamic_cast<const CalculatorForm*>(&host.dialog());
  if (calculator == nullptr) return;
  for (auto& [id, text] : request.fields) {
    // valueBehind gives a value only while the text is still what a solve wrote; any other text
    // stays as typed.
    const std::optional<double> full = calculator->fieldMemory().valueBehind(id, text);
    if (!full) continue;
    char digits[400];
    // Fixed notation with no precision writes the shortest digits that read back to the same
    // double, e.g. 1e-5 as "0.00001". 400 chars holds the longest such text; on an error the shown
    // text is kept.
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, *full, std::chars_format::fixed);
    if (error == std::errc()) text.assign(digits, end);
  }
}

}  // namespace

QString FormKeeper::recordPress(const QtDialogHost& host, const FormSpec& form, int button) {
  HeadlessRequest request = CurrentInputs(host, form);
  WriteFullValues(host, request);
  request.presses = {button};
  // RunHeadless reruns the form from the request, so the entry records what that run produced.
  const TapeEntry entry = TapeEntryOf(form, request, RunHeadless(form, request), LocalTimeNow());
  QDir().mkpath(folder_);
  const std::string fault = tapeFile_.append(entry);
  if (!fault.empty()) return QString::fromStdString(fault);
  // When the tape is loaded, the same line is added to it, with a span that leaves out the LF, as
  // tape() records spans. A 120-byte line added at size 500 gets the span (500,119).
  if (tape_) {
    const std::string line = TapeLine(entry);
    tape_->spans.emplace_back(tape_->bytes.size(), line.size() - 1);
    tape_->bytes += line;
  }
  ++tapeRevision_;
  return {};
}

const TapeLines& FormKeeper::tape() {
  if (tape_) return *tape_;
  tape_.emplace();
  std::string fault;
  // This cap matches TapeFile::kMaxTapeBytes.
  auto bytes = ReadWholeFile(tapeFile_.path(), &fault, std::size_t{2} << 30);
  if (!bytes) {
    tapeProblem_ = QString::fromStdString(fault);
    return *tape_;
  }
  tape_->bytes = std::move(*bytes);
  const std::string_view all = tape_->bytes;
  // Spans are offsets into bytes without their LF. Lines are left unparsed here, except a last
  // line without LF.
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    const std::string_view line = all.substr(start, end - start);
    const bool ended = end < all.size();
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
      // Only the last line can be cut short by a crash; the others parse when shown.
      if (!ended && !ParseTapeLine(line)) {
        tapeProblem_ = QString::fromStdString(ReadTape(line).problem);
      } else {
        tape_->spans.emplace_back(start, line.size());
      }
    }
    // For the last line, end equals all.size(), so start moves past the end and the loop stops.
    start = end + 1;
  }
  return *tape_;
}

QString FormKeeper::takeTapeProblem() {
  return std::exchange(tapeProblem_, QString());
}

QString FormKeeper::removeFromTape(const std::vector<std::size_t>& removed, bool all) {
  const TapeLines& lines = tape();
  std::string kept;
  // With `all` set, every line starts out marked; indices past the end are ignored.
  std::vector<bool> gone(lines.size(), all);
  for (std::size_t index : removed) {
    if (index < gone.size()) gone[index] = true;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!gone[i]) (kept += lines.line(i)) += '\n';
  }
  const std::string fault = WriteFileAtomically(tapeFile_.path(), kept);
  if (!fault.empty()) return QString::fromStdString(fault);
  tape_.reset();
  tape();
  // A fresh TapeFile drops the cached line count that no longer matches the file, and goes back to
  // the default kept count.
  tapeFile_ = TapeFile(tapeFile_.path());
  ++tapeRevision_;
  return {};
}

QStringList FormKeeper::recentScenarios() const {
  return QSettings().value(kRecentKey).toStringList();
}

void FormKeeper::addRecentScenario(const QString& path) {
  QStringList recent = recentScenarios();
  // removeAll followed by prepend moves a repeated path to the front instead of listing it twice;
  // the list is then cut to kRecentCount.
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kRecentCount) recent.removeLast();
  QSettings().setValue(kRecentKey, recent);
}

std::optional<FormRequest> FormKeeper::takePendingRequest(const FormSpec& form) {
  // The pending request is handed out only for this very form object (pointers are compared), and
  // exchange leaves pending_ empty, so it is given once.
  if (!pending_ || pending_->form != &form) return std::nullopt;
  return std::exchange(pending_, std::nullopt);
}

}  // namespace vertora
