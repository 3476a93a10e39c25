#include "forms/what_if.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "forms/slot_host.h"
#include "forms/utf.h"

namespace vertora {
namespace {

__extension__ typedef __int128 Wide;

// A decimal number as digits and a count of decimals: exact, so that steps
// of 0.05 land where a person expects them.
struct Decimal {
  Wide digits = 0;
  int decimals = 0;
};

constexpr int kMaxDigits = 30;  // well inside the 38 digits a Wide holds
// FROM, TO and STEP with their decimals lined up: small enough that TO − FROM
// and every FROM + k × STEP up to TO stay inside a Wide.
constexpr int kMaxAlignedDigits = 36;

Wide PowerOfTen(int n) {
  Wide power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal number;
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int digits = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (digits == 0 && c == '0' && !point) continue;  // leading zeros count for nothing
      if (++digits > kMaxDigits) return std::nullopt;
      number.digits = number.digits * 10 + (c - '0');
      if (point) ++number.decimals;
    } else {
      return std::nullopt;
    }
  }
  const bool hasDigit = text.find_first_of("0123456789") != std::string_view::npos;
  if (!hasDigit) return std::nullopt;
  if (negative) number.digits = -number.digits;
  return number;
}

std::string DecimalText(Wide digits, int decimals) {
  const bool negative = digits < 0;
  if (negative) digits = -digits;
  std::string text;
  while (digits > 0 || static_cast<int>(text.size()) <= decimals) {
    text.push_back(static_cast<char>('0' + static_cast<int>(digits % 10)));
    digits /= 10;
  }
  if (decimals > 0) text.insert(text.begin() + decimals, '.');
  if (negative) text.push_back('-');
  std::reverse(text.begin(), text.end());
  return text;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A text in quotes for a message, cut short so that no message grows with the input.
std::string Q(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

std::vector<std::string> SteppedValues(std::string_view range) {
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  for (std::size_t start = 0; count <= parts.size();) {
    const std::size_t colon = range.find(':', start);
    if (count == parts.size()) throw WhatIfError("expected FROM:TO:STEP, got " + Q(range));
    parts[count++] = Trimmed(range.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (count != parts.size()) throw WhatIfError("expected FROM:TO:STEP, got " + Q(range));
  std::array<Decimal, 3> numbers;
  int decimals = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto number = ParseDecimal(parts[i]);
    if (!number) {
      throw WhatIfError(Q(parts[i]) + " in " + Q(range) +
                        " is not a decimal number of at most 30 digits");
    }
    numbers[i] = *number;
    decimals = std::max(decimals, number->decimals);
  }
  const Wide alignedLimit = PowerOfTen(kMaxAlignedDigits);
  for (Decimal& number : numbers) {
    const Wide scale = PowerOfTen(decimals - number.decimals);
    if ((number.digits < 0 ? -number.digits : number.digits) >= alignedLimit / scale) {
      throw WhatIfError("FROM, TO and STEP of " + Q(range) + " need more than " +
                        std::to_string(kMaxAlignedDigits) + " digits with their decimals lined up");
    }
    number.digits *= scale;
    number.decimals = decimals;
  }
  const auto [from, to, step] = std::array{numbers[0].digits, numbers[1].digits, numbers[2].digits};
  if (step == 0) throw WhatIfError("the step of " + Q(range) + " is zero");
  if ((to - from != 0) && ((to - from < 0) != (step < 0))) {
    throw WhatIfError("the step of " + Q(range) + " leads away from TO");
  }
  const Wide steps = (to - from) / step;  // the last value is the last one not past TO
  if (steps >= static_cast<Wide>(kMaxWhatIfCells)) {
    throw WhatIfError(Q(range) + " gives more than 1,000,000 values");
  }
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(steps) + 1);
  for (Wide k = 0; k <= steps; ++k) values.push_back(DecimalText(from + k * step, decimals));
  return values;
}

std::vector<std::string> ListedValues(std::string_view list) {
  std::vector<std::string> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view value = Trimmed(list.substr(start, comma - start));
    if (value.empty()) throw WhatIfError("an empty value in the list " + Q(list));
    if (values.size() == kMaxWhatIfCells) {
      throw WhatIfError("the list " + Q(list) + " has more than 1,000,000 values");
    }
    values.emplace_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return values;
}

bool Reads(const Section& section, int inputId) {
  return std::any_of(section.inputs.begin(), section.inputs.end(),
                     [inputId](const Input& in) { return in.id == inputId; });
}

const Section* SectionWriting(const FormSpec& form, const Result& result) {
  for (const Section& section : form.sections) {
    for (const Result& candidate : section.results) {
      if (&candidate == &result) return &section;
    }
  }
  return nullptr;
}

std::size_t SlotOf(const Section& section, int inputId) {
  for (std::size_t i = 0; i < section.inputs.size(); ++i) {
    if (section.inputs[i].id == inputId) return i;
  }
  return section.inputs.size();
}

// The host of one section's runs: its inputs in the first slots, its results after.
SlotHost SectionHost(const Section& section,
                     const std::vector<std::pair<int, std::u16string>>& fields) {
  std::vector<int> ids;
  for (const Input& input : section.inputs) ids.push_back(input.id);
  for (const Result& result : section.results) ids.push_back(result.id);
  SlotHost host(std::move(ids));
  for (const auto& [id, text] : fields) host.setItemText(id, text);
  return host;
}

std::string ShortNumber(double value) {
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::general, 10)
                       .ptr;
  return std::string(buffer.data(), end);
}

}  // namespace

std::vector<std::string> ValuesOf(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) throw WhatIfError("no values given");
  return text.find(':') != std::string_view::npos ? SteppedValues(text) : ListedValues(text);
}

VaryArgument ParseVary(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos || Trimmed(argument.substr(0, equals)).empty()) {
    throw WhatIfError("expected NAME=FROM:TO:STEP or NAME=LIST, got " + Q(argument));
  }
  return {std::string(Trimmed(argument.substr(0, equals))), ValuesOf(argument.substr(equals + 1))};
}

TargetArgument ParseTarget(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  if (equals == std::string_view::npos || Trimmed(argument.substr(0, equals)).empty()) {
    throw WhatIfError("expected RESULT=VALUE, got " + Q(argument));
  }
  const std::string_view text = Trimmed(argument.substr(equals + 1));
  const auto number = ParseDecimal(text);
  if (!number) throw WhatIfError("the target " + Q(text) + " is not a decimal number");
  return {std::string(Trimmed(argument.substr(0, equals))), ParseNumber(text)};
}

const Section& WhatIfSection(const WhatIfRequest& request) {
  if (request.form == nullptr) throw WhatIfError("no form");
  const FormSpec& form = *request.form;
  if (request.results.empty()) throw WhatIfError("no result asked");
  if (request.varied.empty() || request.varied.size() > 2) {
    throw WhatIfError("vary one input or two");
  }
  if (request.varied.size() == 2 && request.results.size() > 1) {
    throw WhatIfError("with two varied inputs the table shows one result");
  }
  const Section* section = SectionWriting(form, *request.results.front());
  if (section == nullptr) throw WhatIfError("the result is not one of the form's");
  for (const Result* result : request.results) {
    if (SectionWriting(form, *result) != section) {
      throw WhatIfError(std::string(result->name) + " and " +
                        std::string(request.results.front()->name) +
                        " come from different sections of " + std::string(form.className));
    }
  }
  for (std::size_t i = 0; i < request.varied.size(); ++i) {
    const VariedInput& varied = request.varied[i];
    if (varied.input == nullptr || !Reads(*section, varied.input->id)) {
      throw WhatIfError(
          (varied.input != nullptr ? std::string(varied.input->name) : std::string("the input")) +
          " is not read by the section of " + std::string(request.results.front()->name) + " (" +
          std::string(section->name) + ")");
    }
    if (varied.values.empty())
      throw WhatIfError(std::string(varied.input->name) + " has no values");
    if (i == 1 && varied.input->id == request.varied[0].input->id) {
      throw WhatIfError(std::string(varied.input->name) + " is varied twice");
    }
  }
  return *section;
}

WhatIfGrid RunWhatIf(const WhatIfRequest& request) {
  const Section& section = WhatIfSection(request);
  const std::size_t rows = request.varied[0].values.size();
  const std::size_t columns = request.varied.size() == 2 ? request.varied[1].values.size() : 1;
  if (rows > kMaxWhatIfCells / columns) {
    throw WhatIfError("the table would have " + std::to_string(rows) + " x " +
                      std::to_string(columns) + " cells; at most 1,000,000");
  }

  WhatIfGrid grid;
  grid.form = request.form->className;
  grid.section = &section;
  grid.varied = request.varied;
  grid.results = request.results;

  SlotHost host = SectionHost(section, request.fields);
  // As the form runs it: a worksheet's sections refuse figures beyond a double.
  const FormSpec* worksheet = request.form->isWorksheet() ? request.form : nullptr;
  const std::size_t rowSlot = SlotOf(section, request.varied[0].input->id);
  const std::size_t columnSlot =
      columns > 1 ? SlotOf(section, request.varied[1].input->id) : section.inputs.size();
  std::vector<std::size_t> resultSlots;
  for (const Result* result : request.results) {
    for (std::size_t i = 0; i < section.results.size(); ++i) {
      if (&section.results[i] == result) resultSlots.push_back(section.inputs.size() + i);
    }
  }

  const auto noteOnce = [&](std::size_t row, std::size_t column) {
    if (!grid.note.empty() || host.firstMessage().empty()) return;
    grid.note = std::string(request.varied[0].input->name) + " " + request.varied[0].values[row];
    if (columns > 1) {
      grid.note += ", " + std::string(request.varied[1].input->name) + " " +
                   request.varied[1].values[column];
    }
    grid.note += ": " + host.firstMessage();
  };

  grid.cells.resize(rows);
  for (std::size_t row = 0; row < rows; ++row) {
    if (!AssignUtf8(host.text(rowSlot), request.varied[0].values[row])) host.text(rowSlot).clear();
    std::vector<std::string>& cells = grid.cells[row];
    cells.resize(columns > 1 ? columns : resultSlots.size());
    for (std::size_t column = 0; column < columns; ++column) {
      if (columns > 1 && !AssignUtf8(host.text(columnSlot), request.varied[1].values[column])) {
        host.text(columnSlot).clear();
      }
      host.clearMessages();
      RunSection(section, host, worksheet);
      noteOnce(row, column);
      if (columns > 1) {
        AppendUtf8(cells[column], host.text(resultSlots.front()));
      } else {
        for (std::size_t r = 0; r < resultSlots.size(); ++r) {
          AppendUtf8(cells[r], host.text(resultSlots[r]));
        }
      }
    }
  }
  return grid;
}

Schedule WhatIfSchedule(const WhatIfGrid& grid,
                        const std::vector<std::pair<int, std::u16string>>& fields) {
  Schedule schedule;
  const bool twoInputs = grid.varied.size() == 2;
  schedule.title = "What-if table: " + std::string(grid.results.front()->name);
  if (!twoInputs) {
    schedule.title = "What-if table";
  }
  schedule.title += " (" + grid.form + ")";
  for (const auto& field : fields) {
    const int id = field.first;
    const std::u16string& text = field.second;
    const bool varied = std::any_of(grid.varied.begin(), grid.varied.end(),
                                    [id](const VariedInput& v) { return v.input->id == id; });
    if (!varied && Reads(*grid.section, id)) {
      for (const Input& input : grid.section->inputs) {
        if (input.id == id) schedule.inputs.emplace_back(input.name, Utf16ToUtf8(text));
      }
    }
  }
  if (!grid.note.empty()) schedule.inputs.emplace_back("Note", grid.note);

  const std::string rowName(grid.varied[0].input->name);
  schedule.columns.push_back({rowName, rowName, ScheduleColumn::Kind::Count});
  if (twoInputs) {
    const std::string columnName(grid.varied[1].input->name);
    for (const std::string& value : grid.varied[1].values) {
      schedule.columns.push_back({value, columnName + " " + value, ScheduleColumn::Kind::Money});
    }
  } else {
    for (const Result* result : grid.results) {
      const std::string name(result->name);
      schedule.columns.push_back({name, name, ScheduleColumn::Kind::Money});
    }
  }
  for (std::size_t row = 0; row < grid.cells.size(); ++row) {
    std::vector<std::string> cells;
    cells.reserve(grid.cells[row].size() + 1);
    cells.push_back(grid.varied[0].values[row]);
    cells.insert(cells.end(), grid.cells[row].begin(), grid.cells[row].end());
    schedule.rows.push_back(std::move(cells));
  }
  schedule.chart.lines = true;
  return schedule;
}

// ---- Goal seek ----

namespace {

constexpr double kSeekLimit = 1e15;
constexpr std::size_t kMaxOthersNoted = 8;
// The scan steps fourfold near the start and 32-fold beyond this many first steps.
constexpr double kNear = 1e5;
// Probes in a row that show no figure, on a side where figures were shown, after which the
// scan of that side ends: they span a factor of 256 near the start, 10^6 far away.
constexpr int kProbesWithoutFigure = 4;

// The sought input's text for a value: every digit that tells the value
// apart, never an exponent (the input rules take none).
std::string FixedText(double value, bool whole) {
  if (whole) value = std::round(value);
  if (value == 0) value = 0;  // no "-0" for an unsigned input
  std::array<char, 400> buffer{};
  const auto end =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
          .ptr;
  return std::string(buffer.data(), end);
}

// The value rounded to `digits` significant digits.
double Rounded(double value, int digits) {
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::scientific, digits - 1)
                       .ptr;
  double rounded = value;
  std::from_chars(buffer.data(), end, rounded);
  return rounded;
}

// The number rule of the input's figures: its own, or its text rule's.
InputRule SoughtRule(const Input& input) {
  return input.rule == InputRule::Text && input.textRule != nullptr ? input.textRule->number
                                                                    : input.rule;
}

}  // namespace

bool IsSeekable(const Input& input) {
  const InputRule rule = SoughtRule(input);
  return rule == InputRule::Natural || rule == InputRule::UnsignedReal ||
         rule == InputRule::SignedReal;
}

namespace {

// Presses the section with the sought input at a value and reads the result.
class Probe {
 public:
  Probe(const GoalSeekRequest& request, const Section& section)
      : section_(section), host_(SectionHost(section, request.fields)) {
    inputSlot_ = SlotOf(section, request.input->id);
    for (std::size_t i = 0; i < section.results.size(); ++i) {
      if (&section.results[i] == request.result) resultSlot_ = section.inputs.size() + i;
    }
    target_ = request.target;
    if (request.result->format != ResultFormat::Text) {
      targetText_ = FormatResult(request.result->format, request.target);
    }
    whole_ = SoughtRule(section.inputs[inputSlot_]) == InputRule::Natural;
    worksheet_ = request.form->isWorksheet() ? request.form : nullptr;
  }

  // The result minus the target; NaN where the form shows no figure.
  double gap(double x) {
    ++evaluations_;
    const std::string text = FixedText(x, whole_);
    AssignUtf8(host_.text(inputSlot_), text);
    host_.clearMessages();
    RunSection(section_, host_, worksheet_);
    const std::u16string& shown = host_.text(resultSlot_);
    if (!IsSignedRealText(shown)) return std::numeric_limits<double>::quiet_NaN();
    // The target as the form would show it is reached; "-0.00" for a target
    // of 0 is not, but lies just below it.
    if (shown == targetText_) return 0;
    const double value = ParseNumber(shown);
    const double gap = value - target_;
    if (gap == 0 && !targetText_.empty()) return std::signbit(value) ? -kTiny : kTiny;
    return gap;
  }
  std::string shown() const { return Utf16ToUtf8(host_.text(resultSlot_)); }
  bool whole() const { return whole_; }
  int evaluations() const { return evaluations_; }
  bool spent() const { return evaluations_ >= kGoalSeekWorkLimit; }

 private:
  const Section& section_;
  SlotHost host_;
  std::size_t inputSlot_ = 0;
  std::size_t resultSlot_ = 0;
  static constexpr double kTiny = 1e-300;
  double target_ = 0;
  std::u16string targetText_;  // empty for a result shown as text
  bool whole_ = false;
  const FormSpec* worksheet_ = nullptr;
  int evaluations_ = 0;
};

struct Point {
  double x = 0;
  double gap = 0;
};

bool Opposite(double a, double b) {
  return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// A value in [a, b] (gaps of opposite signs) where the gap is zero, or the
// end nearer zero when the bracket closes first. Regula falsi with the
// Illinois weighting, a bisection every third step so that the bracket
// shrinks whatever the shape; whole inputs bisect to neighbouring integers.
Point Refine(Probe& probe, Point a, Point b) {
  double weightA = a.gap;  // the gaps the secant uses; the Illinois step halves one
  double weightB = b.gap;
  int side = 0;
  for (int step = 0; step < 200 && !probe.spent(); ++step) {
    if (probe.whole() && std::abs(b.x - a.x) <= 1) break;
    double x = a.x + (b.x - a.x) / 2;
    if (!probe.whole() && step % 3 != 2) {
      const double secant = b.x - weightB * (b.x - a.x) / (weightB - weightA);
      if (std::isfinite(secant) && secant > std::min(a.x, b.x) && secant < std::max(a.x, b.x)) {
        x = secant;
      }
    }
    if (probe.whole()) x = std::floor(x);
    if (x == a.x || x == b.x) break;  // the doubles between them are used up
    const Point c{x, probe.gap(x)};
    if (c.gap == 0) return c;
    if (!std::isfinite(c.gap)) break;  // no figure inside the bracket: keep the better end
    if (Opposite(c.gap, b.gap)) {
      a = b;
      weightA = weightB;
      side = 0;
    } else if (++side >= 2) {
      weightA /= 2;
    }
    b = c;
    weightB = c.gap;
  }
  return std::abs(a.gap) < std::abs(b.gap) ? a : b;
}

}  // namespace

GoalSeekOutcome GoalSeek(const GoalSeekRequest& request) {
  if (request.form == nullptr || request.input == nullptr || request.result == nullptr) {
    throw WhatIfError("goal seek needs a form, an input and a result");
  }
  const Section* found = SectionWriting(*request.form, *request.result);
  if (found == nullptr) throw WhatIfError("the result is not one of the form's");
  const Section& section = *found;
  const std::string inputName(request.input->name);
  const std::string resultName(request.result->name);
  if (!Reads(section, request.input->id)) {
    throw WhatIfError(inputName + " is not read by the section of " + resultName + " (" +
                      std::string(section.name) + ")");
  }
  const Input& input = section.inputs[SlotOf(section, request.input->id)];
  if (!IsSeekable(input)) throw WhatIfError(inputName + " is not a number and cannot be sought");
  const InputRule rule = SoughtRule(input);
  if (!std::isfinite(request.target)) throw WhatIfError("the target is not a finite number");

  const bool signedInput = rule == InputRule::SignedReal;
  double start = 0;
  for (const auto& [id, text] : request.fields) {
    if (id == input.id && Accepts(rule, text)) start = ParseNumber(text);
  }
  if (!std::isfinite(start) || std::abs(start) > kSeekLimit) start = 0;
  if (rule == InputRule::Natural) start = std::round(start);

  Probe probe(request, section);
  GoalSeekOutcome outcome;
  std::vector<Point> roots;
  Point nearest{start, std::numeric_limits<double>::quiet_NaN()};
  std::string nearestShown;
  const auto note = [&](const Point& p) {
    if (std::isfinite(p.gap) && !(std::abs(p.gap) >= std::abs(nearest.gap))) {
      nearest = p;
      nearestShown = probe.shown();
    }
  };

  // Outward from the start on each side in steps growing fourfold, then
  // faster far away; a sign change between neighbouring figures brackets a
  // solution.
  const Point origin{start, probe.gap(start)};
  note(origin);
  if (origin.gap == 0) roots.push_back(origin);
  const double first = std::max(std::abs(start), 1.0) * 1e-2;
  const double low = signedInput ? -kSeekLimit : 0;
  // Half a unit of the result's last decimal: the nearest a shown figure can come.
  const double tolerance =
      request.result->format == ResultFormat::Text
          ? 1e-9 * std::max(1.0, std::abs(request.target))
          : 0.5 * std::pow(10.0, -DecimalsOf(request.result->format)) * (1 + 1e-9);
  for (const int direction : {1, -1}) {
    Point previous = origin;
    // Once the form has shown figures on this side, a run of probes without one means the
    // input has left what the form takes (a rate below −100 %): nothing further out counts.
    bool figureSeen = std::isfinite(origin.gap);
    int withoutFigure = 0;
    for (double stride = first; !probe.spent(); stride *= stride < kNear * first ? 4 : 32) {
      double x = start + direction * stride;
      const bool last = x >= kSeekLimit || x <= low;
      x = std::clamp(x, low, kSeekLimit);
      if (probe.whole()) x = std::round(x);
      if (x == previous.x) {
        if (last) break;
        continue;
      }
      const Point here{x, probe.gap(x)};
      note(here);
      if (here.gap == 0) {
        roots.push_back(here);
      } else if (std::isfinite(previous.gap) && Opposite(previous.gap, here.gap)) {
        const Point root = Refine(probe, previous, here);
        note(root);
        // A jump across the target (a pole) brackets no solution.
        if (probe.whole() || std::abs(root.gap) <= tolerance) roots.push_back(root);
      }
      previous = here;
      if (last) break;
      if (std::isfinite(here.gap)) {
        figureSeen = true;
        withoutFigure = 0;
      } else if (figureSeen && ++withoutFigure == kProbesWithoutFigure) {
        break;
      }
    }
  }
  // A whole input may reach no exact figure: its bracket's better end stands.
  std::sort(roots.begin(), roots.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  roots.erase(std::unique(roots.begin(), roots.end(),
                          [](const Point& a, const Point& b) { return a.x == b.x; }),
              roots.end());

  outcome.evaluations = probe.evaluations();
  if (roots.empty()) {
    const std::string range = signedInput ? "between -1e15 and 1e15" : "between 0 and 1e15";
    if (!std::isfinite(nearest.gap)) {
      outcome.message =
          "No value of " + inputName + " " + range + " gives a figure for " + resultName + ".";
    } else {
      outcome.message = "No value of " + inputName + " " + range + " gives " + resultName + " " +
                        ShortNumber(request.target) + "; the nearest result reached is " +
                        nearestShown + " (" + inputName + " " +
                        FixedText(nearest.x, probe.whole()) + ").";
      outcome.resultText = nearestShown;
      outcome.inputText = FixedText(nearest.x, probe.whole());
    }
    return outcome;
  }

  const auto chosen =
      std::min_element(roots.begin(), roots.end(), [&](const Point& a, const Point& b) {
        return std::abs(a.x - start) < std::abs(b.x - start);
      });
  // The fewest digits that still show the same result.
  const auto shortest = [&probe](double value) {
    probe.gap(value);
    const std::string shown = probe.shown();
    for (int digits = 1; digits <= 17 && !probe.whole(); ++digits) {
      const double shorter = Rounded(value, digits);
      if (shorter == value) break;
      if (std::isfinite(probe.gap(shorter)) && probe.shown() == shown) return shorter;
    }
    return value;
  };
  const double value = shortest(chosen->x);
  probe.gap(value);
  const std::string shown = probe.shown();
  outcome.found = true;
  outcome.inputText = FixedText(value, probe.whole());
  outcome.resultText = shown;
  if (chosen->gap != 0) {
    outcome.message = std::string(probe.whole() ? "No whole number" : "No value") + " of " +
                      inputName + " gives " + resultName + " " + ShortNumber(request.target) +
                      " exactly; " + outcome.inputText + " gives " + shown + ".";
  }
  for (auto it = roots.begin(); it != roots.end(); ++it) {
    if (it != chosen && outcome.others.size() < kMaxOthersNoted) {
      outcome.others.push_back(shortest(it->x));
    }
  }
  if (!outcome.others.empty()) {
    std::string list;
    for (const double other : outcome.others) {
      list += (list.empty() ? "" : "; ") + ShortNumber(other);
    }
    if (!outcome.message.empty()) outcome.message += " ";
    outcome.message += "Other values of " + inputName + " give " + resultName + " " + shown +
                       " too: " + list + ".";
  }
  outcome.evaluations = probe.evaluations();
  return outcome;
}

}  // namespace vertora
