// The calculator pattern: a form is a short declarative description of its
// sections (inputs with rule and message, guards, results with formula and
// format), and one section handler runs every press of every form.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/dialog.h"
#include "forms/number_text.h"

namespace vertora {

// The numbers of a section's inputs, in reading order.
using Values = std::span<const double>;

enum class InputRule { Natural, UnsignedReal, SignedReal };

bool Accepts(InputRule rule, std::u16string_view text);

// The one-letter names the form tables use for the rules.
namespace rules {
inline constexpr auto N = InputRule::Natural;
inline constexpr auto U = InputRule::UnsignedReal;
inline constexpr auto S = InputRule::SignedReal;
}  // namespace rules

struct Input {
  int id = 0;
  InputRule rule = InputRule::UnsignedReal;
  std::u16string message;  // shown when the rule rejects the text
  std::u16string caption = kErrorCaption;
};

// A condition under which the section shows "NaN" instead of computing,
// typically a zero divisor. Silent unless it carries a message.
struct Guard {
  bool (*holds)(Values) = nullptr;
  std::u16string message = {};
};

struct Result {
  int id = 0;
  ResultFormat format = ResultFormat::TwoDecimals;
  double (*formula)(Values) = nullptr;
};

struct Section {
  int button = kOkButton;
  std::vector<Input> inputs = {};
  std::vector<Guard> guards = {};
  std::vector<Result> results = {};
  // For a section that acts on valid inputs instead of writing results
  // (the payment plan opens its report).
  void (*action)(DialogHost&, Values) = nullptr;
};

struct FormSpec {
  std::string_view className;
  int templateId = 0;
  std::vector<Section> sections = {};

  const Section* section(int button) const;
  const Input* input(int controlId) const;
  // Every result field of the form, sections in order.
  std::vector<int> resultIds() const;
};

inline constexpr char16_t kNaNText[] = u"NaN";

// One press of a section's OK button: read and test every input in order
// (one message box per rejected text), then "NaN" or the formatted results.
void RunSection(const Section& section, DialogHost& host);

// A window running one form: each section's button is bound to RunSection.
// The form must outlive the window (the forms are static tables).
class CalculatorForm : public Dialog {
 public:
  explicit CalculatorForm(const FormSpec& form);

  const FormSpec& form() const { return form_; }

 private:
  const FormSpec& form_;
};

// Where Tab goes in a window: its focusable controls (tab stops and radio
// buttons), as indices into `layout.controls`. For a form, each section in
// turn: its inputs top to bottom, its button, its results; then the other
// controls top to bottom, left to right (the only order without a form).
std::vector<size_t> TabOrder(const DialogTemplate& layout, const FormSpec* form = nullptr);

}  // namespace vertora
