/*
 * Keeps a user's work between runs in a data folder. The folder holds the inputs last used on each
 * form (inputs.json) and a tape of presses (tape.jsonl, appended and rotated by TapeFile).
 * QSettings holds the remember switch and the recent scenario paths. Remembered inputs and the
 * tape are read lazily on first use and cached in remembered_ and tape_; later writes update those
 * caches instead of rereading. Problems are kept as strings and handed out once by the take
 * methods.
 */
#include "platform/keeping/form_keeper.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <charconv>
#include <nlohmann/json.hpp>

#include "forms/field_keys.h"
#include "forms/utf.h"
#include "keep/atomic_file.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

// The slot behind current() and install(); it holds a pointer only, and the destructor clears it
// when it points at the keeper being destroyed.
FormKeeper*& CurrentKeeper() {
  static FormKeeper* keeper = nullptr;
  return keeper;
}

const QString kRememberKey = QStringLiteral("keep/rememberInputs");
const QString kRecentKey = QStringLiteral("keep/recentScenarios");
constexpr int kRecentCount = 8;
constexpr char kInputsFile[] = "inputs.json";
constexpr char kTapeFile[] = "tape.jsonl";

std::filesystem::path PathIn(const QString& folder, const char* name) {
  return std::filesystem::path(QDir(folder).filePath(QString::fromLatin1(name)).toStdString());
}

}  // namespace

FormKeeper::FormKeeper(const QString& dataFolder)
    : folder_(dataFolder), tapeFile_(PathIn(dataFolder, kTapeFile)) {
  // Runs at construction, before any read or write, and is given the names of the three files this
  // keeper writes: inputs, tape and rotated tape.
  RemoveLeftTemporaries(PathIn(folder_, "."),
                        {kInputsFile, kTapeFile, tapeFile_.rotatedPath().filename().native()});
}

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
  // Defaults to true when the setting has never been written.
  return QSettings().value(kRememberKey, true).toBool();
}

void FormKeeper::setRemembersInputs(bool remember) {
  QSettings().setValue(kRememberKey, remember);
  // Turning remembering off replaces the cache with an empty set and deletes inputs.json, ignoring
  // any failure such as a missing file. If remembering is switched back on in the same run,
  // nothing from before is restored.
  if (remember) return;
  remembered_.emplace();
  std::error_code ignored;
  std::filesystem::remove(PathIn(folder_, kInputsFile), ignored);
}

void FormKeeper::loadRemembered() const {
  // The file is read at most once per keeper; the notice from that read waits for
  // takeInputsNotice.
  if (remembered_) return;
  InputsRead read = LoadRememberedInputs(PathIn(folder_, kInputsFile));
  remembered_ = std::move(read.forms);
  inputsNotice_ = QString::fromStdString(read.notice);
}

QString FormKeeper::takeInputsNotice() {
  return std::exchange(inputsNotice_, QString());
}

std::vector<std::pair<int, std::u16string>> FormKeeper::rememberedInputs(
    const FormSpec& form) const {
  std::vector<std::pair<int, std::u16string>> inputs;
  if (!remembersInputs()) return inputs;
  loadRemembered();
  const auto found = remembered_->find(std::string(form.className));
  if (found == remembered_->end()) return inputs;
  // Names the form no longer has, and texts that are not valid UTF-8, are dropped without a
  // notice.
  for (const auto& [name, text] : found->second) {
    const Input* input = form.inputNamed(name);
    auto utf16 = Utf8ToUtf16(text);
    if (input != nullptr && utf16) inputs.emplace_back(input->id, std::move(*utf16));
  }
  return inputs;
}

HeadlessRequest FormKeeper::CurrentInputs(const QtDialogHost& host, const FormSpec& form) {
  HeadlessRequest request;
  // Cleared so that the request holds only the fields; recordPress then sets the single press.
  request.presses.clear();
  for (const Input* input : DistinctInputs(form)) {
    request.fields.emplace_back(input->id, host.itemText(input->id));
  }
  return request;
}

QString FormKeeper::rememberInputs(const QtDialogHost& host, const FormSpec& form) {
  if (!remembersInputs()) return {};
  loadRemembered();
  std::map<std::string, std::string> fields;
  for (const auto& [id, text] : CurrentInputs(host, form).fields) {
    fields[std::string(form.nameOf(id))] = Utf16ToUtf8(text);
  }
  // The current cache goes in, and RememberFormInputs returns the updated set in read.forms. An
  // empty fault means the write worked, and the stored fault is reset to match.
  InputsRead read{*remembered_, {}, {}};
  const std::string fault =
      RememberFormInputs(PathIn(folder_, kInputsFile), std::string(form.className), fields, read);
  remembered_ = std::move(read.forms);
  if (!read.notice.empty()) inputsNotice_ = QString::fromStdString(read.notice);
  inputsFault_ = QString::fromStdString(fault);
  return inputsFault_;
}

namespace {

// A field still showing a figure a solve wrote is read at the figure's full
// value (as the press itself reads it): the tape gives that value in full,
// so that replaying the entry gives the figures the window showed.
void WriteFullValues(const QtDialogHost& host, HeadlessRequest& request) {
  const auto* calculator = dynamic_cast<const CalculatorForm*>(&host.dialog());
  if (calculator == nullptr) return;
  for (auto& [id, text] : request.fields) {
    // Only fields whose text still matches a solved figure have a fuller value behind them; the
    // others keep the text as typed.
    const std::optional<double> full = calculator->fieldMemory().valueBehind(id, text);
    if (!full) continue;
    // Fixed notation without a precision gives the shortest exact digits. The longest such double,
    // the smallest subnormal at about 330 characters, fits in 400. If conversion fails, the shown
    // text stays.
    char digits[400];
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
  // The press is run again headlessly on the same request, so the entry holds the results that go
  // with its inputs.
  const TapeEntry entry = TapeEntryOf(form, request, RunHeadless(form, request), LocalTimeNow());
  QDir().mkpath(folder_);
  const std::string fault = tapeFile_.append(entry);
  // A failed append returns at once. Otherwise tapeFault_ is reset to empty or to the rotation
  // problem, so an earlier fault does not linger.
  if (!fault.empty()) return tapeFault_ = QString::fromStdString(fault);
  tapeFault_ = tapeFile_.rotationFault().empty()
                   ? QString()
                   : QString::fromStdString("the oldest entries could not move to " +
                                            tapeFile_.rotatedPath().filename().string() + ": " +
                                            tapeFile_.rotationFault());
  // When the tape is already cached, the new line is added to the cache. Its span leaves out the
  // line's last byte, matching the spans tape() records: a 51-byte line at offset 200 gives (200,
  // 50).
  if (tape_) {
    const std::string line = TapeLine(entry);
    tape_->spans.emplace_back(tape_->bytes.size(), line.size() - 1);
    tape_->bytes += line;
  }
  // Bumped on each successful append and removal.
  ++tapeRevision_;
  return tapeFault_;
}

const TapeLines& FormKeeper::tape() {
  if (tape_) return *tape_;
  // Emplaced before reading, so a failed read still caches an empty tape with the problem noted,
  // and the file is not read again until tape_ is reset.
  tape_.emplace();
  std::string fault;
  auto bytes = ReadWholeFile(tapeFile_.path(), &fault, TapeFile::kMaxTapeBytes);
  if (!bytes) {
    tapeProblem_ = QString::fromStdString(fault);
    return *tape_;
  }
  tape_->bytes = std::move(*bytes);
  const std::string_view all = tape_->bytes;
  std::size_t tooLong = 0;
  // Splits the bytes on newlines. Blank and over-long lines get no span, so indexes count only the
  // kept lines. A final line without a newline is kept only if it parses; earlier lines are parsed
  // later.
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    const std::string_view line = all.substr(start, end - start);
    const bool ended = end < all.size();
    if (line.size() > kMaxTapeLineBytes) {
      ++tooLong;  // parsing and showing it would hold the window up
    } else if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
      // Only the last line can be cut short by a crash; the others parse when shown.
      if (!ended && !ParseTapeLine(line)) {
        tapeProblem_ = QString::fromStdString(ReadTape(line).problem);
      } else {
        tape_->spans.emplace_back(start, line.size());
      }
    }
    start = end + 1;
  }
  if (tooLong > 0) {
    if (!tapeProblem_.isEmpty()) tapeProblem_ += u' ';
    // With two lines too long, this reads "2 lines are longer than N MiB, more than any entry
    // holds, and are left out.", where N is the byte limit shifted right by 20.
    tapeProblem_ += QStringLiteral("%1 longer than %2 MiB, more than any entry holds, %3 left out.")
                        .arg(tooLong == 1 ? QStringLiteral("1 line is")
                                          : QStringLiteral("%1 lines are").arg(tooLong))
                        .arg(kMaxTapeLineBytes >> 20)
                        .arg(tooLong == 1 ? QStringLiteral("and is") : QStringLiteral("and are"));
  }
  return *tape_;
}

QString FormKeeper::takeTapeProblem() {
  return std::exchange(tapeProblem_, QString());
}

QString FormKeeper::removeFromTape(const std::vector<std::size_t>& removed, bool all) {
  const TapeLines& lines = tape();
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  if (all) {
    spans = lines.spans;
  } else {
    // Indexes refer to spans of the cached tape; any index past its end is skipped.
    for (std::size_t index : removed) {
      if (index < lines.size()) spans.push_back(lines.spans[index]);
    }
  }
  tapeFault_ = QString::fromStdString(tapeFile_.removeLines(lines.bytes, spans));
  if (!tapeFault_.isEmpty()) return tapeFault_;
  // After the file is rewritten, the cache is dropped and read again so that the spans match the
  // new bytes. On failure, the cache stays as it was.
  tape_.reset();
  tape();
  ++tapeRevision_;
  return {};
}

QStringList FormKeeper::recentScenarios() const {
  return QSettings().value(kRecentKey).toStringList();
}

void FormKeeper::addRecentScenario(const QString& path) {
  QStringList recent = recentScenarios();
  // A path already in the list moves to the front rather than appearing twice, and the list keeps
  // at most kRecentCount paths.
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kRecentCount) recent.removeLast();
  QSettings().setValue(kRecentKey, recent);
}

std::optional<FormRequest> FormKeeper::takePendingRequest(const FormSpec& form) {
  // A pending request is handed out only to the form it was made for, and only once, since
  // std::exchange empties it.
  if (!pending_ || pending_->form != &form) return std::nullopt;
  return std::exchange(pending_, std::nullopt);
}

}  // namespace vertora
