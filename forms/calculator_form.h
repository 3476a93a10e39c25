// The calculator pattern: a form is a short declarative description of its
// sections (inputs with rule and message, guards, results with formula and
// format), and one section handler runs every press of every form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/dialog.h"
#include "forms/number_text.h"
#include "forms/schedule.h"

namespace vertora {

// The numbers of a section's inputs, in reading order.
using Values = std::span<const double>;

enum class InputRule {
  Natural,
  UnsignedReal,
  SignedReal,
  Choice,  // one of the input's keywords; the value is its index, an empty text the first
  Text,    // checked by the input's own TextRule (dates, lists)
};

bool Accepts(InputRule rule, std::u16string_view text);

// The one-letter names the form tables use for the rules.
namespace rules {
inline constexpr auto N = InputRule::Natural;
inline constexpr auto U = InputRule::UnsignedReal;
inline constexpr auto S = InputRule::SignedReal;
}  // namespace rules

// The formats the form tables write their results in, named for what the
// figure is; the name's digits are its decimals. One format may carry
// several names: a percent and a sum of money both show two decimals.
namespace formats {
inline constexpr auto Money = ResultFormat::TwoDecimals;  // to the cent
inline constexpr auto Money4 = ResultFormat::FourDecimals;
inline constexpr auto Money6 = ResultFormat::SixDecimals;
inline constexpr auto Figure2 = ResultFormat::TwoDecimals;  // a value of any kind
inline constexpr auto Percent2 = ResultFormat::TwoDecimals;
inline constexpr auto Percent4 = ResultFormat::FourDecimals;
inline constexpr auto Percent6 = ResultFormat::SixDecimals;
inline constexpr auto Ratio2 = ResultFormat::TwoDecimals;  // a ratio or a turnover, times
inline constexpr auto Ratio4 = ResultFormat::FourDecimals;
inline constexpr auto Ratio6 = ResultFormat::SixDecimals;
inline constexpr auto Days2 = ResultFormat::TwoDecimals;
inline constexpr auto Days6 = ResultFormat::SixDecimals;
inline constexpr auto Units2 = ResultFormat::TwoDecimals;  // a quantity of goods
inline constexpr auto Units4 = ResultFormat::FourDecimals;
inline constexpr auto Periods4 = ResultFormat::FourDecimals;  // a count of payment periods
inline constexpr auto Years4 = ResultFormat::FourDecimals;
inline constexpr auto Price5 = ResultFormat::FiveDecimals;   // per 100 of face value
inline constexpr auto Figure4 = ResultFormat::FourDecimals;  // a statistic, a score
inline constexpr auto Figure6 = ResultFormat::SixDecimals;
inline constexpr auto Text = ResultFormat::Text;  // a date, a count, a list, "never"
}  // namespace formats

// A rule of a worksheet's own, for texts the number rules do not cover.
struct TextRule {
  std::string_view name;  // as --describe shows it: "date YYYY-MM-DD"
  // Why the text is rejected; nothing when it is accepted. An empty message
  // means the input's own.
  std::optional<std::u16string> (*problem)(std::u16string_view text) = nullptr;
  // The number a section computes with; NaN when the rule has none (a list,
  // which the section reads as text).
  double (*value)(std::u16string_view text) = nullptr;
  // The number rule the texts follow where they are figures goal seek may
  // step (an amount: UnsignedReal, a count: Natural); Text where they are not.
  InputRule number = InputRule::Text;
};

struct Input {
  int id = 0;
  // lower_snake_case, unique in the form: what vertora-calc accepts for the id.
  std::string_view name;
  InputRule rule = InputRule::UnsignedReal;
  std::u16string message;  // shown when the rule rejects the text
  std::u16string caption = kErrorCaption;
  // An empty text stands for this value and passes without a message.
  std::optional<double> whenEmpty = std::nullopt;
  std::vector<std::u16string_view> choices = {};  // InputRule::Choice
  const TextRule* textRule = nullptr;             // InputRule::Text
};

// A condition under which the section shows "NaN" instead of computing,
// typically a zero divisor. Silent unless it carries a message.
struct Guard {
  bool (*holds)(Values) = nullptr;
  std::u16string message = {};
};

inline constexpr char16_t kNaNText[] = u"NaN";

// What the user calls a control: its label in the form's window, else its name.
std::u16string FieldLabelOf(int templateId, std::string_view name, int controlId);

struct Result {
  int id = 0;
  std::string_view name;
  ResultFormat format = ResultFormat::TwoDecimals;
  double (*formula)(Values) = nullptr;
  // What the field shows when a refused press leaves nothing to show: "NaN"
  // for a figure, nothing for a name such as a weekday.
  std::u16string_view none = kNaNText;
};

class SectionOutput;

// Which of a section's results a press needs, one bit each by index: a
// computing section may skip the work of the others (goal seek reads one).
using ResultsWanted = std::uint64_t;
inline constexpr ResultsWanted kEveryResult = ~ResultsWanted{0};

// The full values behind the texts a form's sections wrote into their result
// fields. A field whose text is still the one written reads as the full
// value, so a figure solved in one section goes on at full precision into the
// next, as a handheld calculator keeps a computed figure behind its display;
// any other text in the field stands for itself.
class FieldMemory {
 public:
  void remember(int controlId, std::u16string_view text, double value);
  void forget(int controlId);
  void clear() { entries_.clear(); }
  // The value behind `text`, if the field still shows the text written with it.
  std::optional<double> valueBehind(int controlId, std::u16string_view text) const;

 private:
  struct Entry {
    int controlId;
    std::u16string text;
    double value;
  };
  std::vector<Entry> entries_;  // a few result fields: a flat list
};

// What a computing section reads: each input's number and its text, in order.
struct SectionInput {
  Values numbers;
  std::span<const std::u16string> texts;
};

struct Section {
  int button = kOkButton;
  std::string_view name = "ok";  // the button's name; a form's second section needs its own
  std::vector<Input> inputs = {};
  std::vector<Guard> guards = {};
  std::vector<Result> results = {};
  // For a section that acts on valid inputs instead of writing results
  // (the payment plan opens its report).
  void (*action)(DialogHost&, Values) = nullptr;
  // For a section whose results come out of one computation (a solver, a
  // schedule): it writes them through SectionOutput, by their index in
  // `results`, instead of one formula each.
  void (*compute)(const SectionInput&, SectionOutput&) = nullptr;
};

// Where a computing section puts what it found. Results it leaves unwritten
// show "NaN"; a figure that rounds to zero shows no minus sign. Messages are
// shown after the results are written, then the schedule, if any.
//
// One rule for figures too large for their field: a figure beyond a double
// shows "NaN" and "<label> is too large to show." (a note when the section
// shows other figures, else an error); a figure of doubles at or above
// kShownToTheLastDecimal shows only the digits a double holds, as a whole
// number, with a note. A figure from exact arithmetic shows every digit.
class SectionOutput {
 public:
  static constexpr double kShownToTheLastDecimal = 1e15;
  static constexpr int kDigitsOfADouble = 15;

  // `templateId` names the window whose labels the messages quote.
  explicit SectionOutput(const Section& section, int templateId = 0,
                         ResultsWanted wanted = kEveryResult)
      : section_(section), templateId_(templateId), wanted_(wanted) {}

  // Whether the press needs the result; a result not wanted may be left
  // unwritten, but one that is written must read as in a full press.
  bool wants(std::size_t result) const { return result >= 64 || ((wanted_ >> result) & 1) != 0; }

  void set(std::size_t result, double value);
  // A figure worked out past a double's precision: `roundedText` is its
  // value rounded half up at the result's decimals, `value` the nearest
  // double (kept behind the text). `everyDigitHeld` when the arithmetic
  // was exact; otherwise the figure follows the rule for doubles above.
  void setRounded(std::size_t result, std::string_view roundedText, double value,
                  bool everyDigitHeld);
  // "NaN", and the one message that says the figure is too large to show;
  // `why`, when given, follows it.
  void tooLarge(std::size_t result, std::u16string_view why = {});
  void setText(std::size_t result, std::u16string text);
  void message(std::u16string text, std::u16string_view caption = kErrorCaption);
  // The schedule opens on `view` (a Chart key opens on its chart).
  void show(Schedule schedule, ScheduleView view = ScheduleView::Table) {
    schedule_ = std::move(schedule);
    view_ = view;
  }

  // For a key that works from another section's figure (a chart marks the
  // figure the worksheet's own key solves): the full value written for
  // `result` so far, and the messages so far, passed on in order.
  std::optional<double> written(std::size_t result) const {
    return result < values_.size() ? values_[result] : std::nullopt;
  }
  void passMessagesTo(SectionOutput& other) const {
    for (const auto& message : messages_) other.messages_.push_back(message);
  }

  // Writes the results (remembering the full value behind each figure),
  // shows the messages and the schedule.
  void deliver(DialogHost& host, FieldMemory* memory = nullptr);

 private:
  const Section& section_;
  int templateId_;
  ResultsWanted wanted_;
  std::vector<std::optional<std::u16string>> texts_;
  std::vector<std::optional<double>> values_;  // the full value behind a figure's text
  // Text and caption; an empty caption is decided when delivered (too large to show).
  std::vector<std::pair<std::u16string, std::u16string>> messages_;
  std::optional<Schedule> schedule_;
  ScheduleView view_ = ScheduleView::Table;
};

inline constexpr char16_t kNoteCaption[] = u"NOTE";

struct FormSpec {
  std::string_view className;
  // The window's title, as its template writes it: a list of the forms
  // shows it without reading a template.
  std::string_view caption;
  int templateId = 0;
  std::vector<Section> sections = {};

  const Section* section(int button) const;
  const Input* input(int controlId) const;
  // Lookups by name; the first match, sections in order, or nullptr.
  const Input* inputNamed(std::string_view name) const;
  const Result* resultNamed(std::string_view name) const;
  const Section* sectionNamed(std::string_view name) const;
  // The name of an input, result or section button; "" when the form has no such control.
  std::string_view nameOf(int controlId) const;
  // Whether its sections share fields or compute all their results at once
  // (the financial worksheets) rather than each owning its fields.
  bool isWorksheet() const;
  // Every result field of the form, sections in order.
  std::vector<int> resultIds() const;
};

// Whether a press would reject this text of `input` with a message, as
// RunSection tests it.
bool Rejects(const Input& input, std::u16string_view text);

// One press of a section's OK button: read and test every input in order
// (one message box per rejected text), then "NaN" or the formatted results.
// A worksheet's press refused for a bad input writes nothing into a field
// that is an input of the form; its other results show what they show for none.
// A section of a worksheet (`worksheet`, the form it belongs to) refuses a
// number too large for a double and shows "NaN" with a message for a
// result too large to show; the other forms keep their runtime's texts.
// With a memory, a number field still showing a figure written earlier reads
// as that figure's full value, and the figures written now are remembered.
// A computing section may leave the results not `wanted` showing "NaN".
void RunSection(const Section& section, DialogHost& host, const FormSpec* worksheet = nullptr,
                FieldMemory* memory = nullptr, ResultsWanted wanted = kEveryResult);

// What a press of `section` reads from the window as it stands, as RunSection
// reads it, without showing or remembering anything: an explanation retraces
// the press with it. `refused` holds the message of each text refused, in
// reading order; `guard` the first guard that holds when none is.
struct SectionReading {
  std::vector<double> numbers;
  std::vector<std::u16string> texts;
  std::vector<std::u16string> refused;
  const Guard* guard = nullptr;
  Values values() const { return numbers; }
};
SectionReading ReadSection(const Section& section, const DialogHost& host,
                           const FormSpec* worksheet = nullptr,
                           const FieldMemory* memory = nullptr);

// A window running one form: each section's button is bound to RunSection.
// The form must outlive the window (the forms are static tables).
class CalculatorForm : public Dialog {
 public:
  explicit CalculatorForm(const FormSpec& form);

  const FormSpec& form() const { return form_; }
  // The full values behind the figures this window's solves wrote.
  const FieldMemory& fieldMemory() const { return memory_; }
  FieldMemory& fieldMemory() { return memory_; }

 private:
  const FormSpec& form_;
  FieldMemory memory_;  // of this window's result fields
};

// Where Tab goes in a window: its focusable controls (tab stops and radio
// buttons), as indices into `layout.controls`. For a form, each section in
// turn: its inputs top to bottom, its button, its results; then the other
// controls top to bottom, left to right (the only order without a form).
// A group box is read whole: its controls before those of a group box
// beside it. Its radios are read down each column, as a list set in
// columns is.
std::vector<size_t> TabOrder(const DialogTemplate& layout, const FormSpec* form = nullptr);

}  // namespace vertora
