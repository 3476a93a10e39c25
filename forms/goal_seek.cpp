#include "forms/goal_seek.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "forms/section_host.h"
#include "forms/utf.h"

namespace vertora {
namespace {

constexpr double kSeekLimit = 1e15;
constexpr std::size_t kMaxOthersNoted = 8;
// The scan steps fourfold near the start and 32-fold beyond this many first steps.
constexpr double kNear = 1e5;
// Probes in a row that show no figure, on a side where figures were shown, after which the
// scan of that side ends: they span a factor of 256 near the start, 10^6 far away.
constexpr int kProbesWithoutFigure = 4;
// A bracket this narrow, relative to its ends, holds more digits than a note shows.
constexpr double kNarrowEnough = 1e-13;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sought input's text for a value: every digit of the double, never an
// exponent (the input rules take none), never "-0".
std::string FixedText(double value, bool whole) {
  return RoundedHalfUp(whole ? std::round(value) : value, whole ? 0 : 1100);
}

// The number rule of the input's figures: its own, or its text rule's.
InputRule SoughtRule(const Input& input) {
  return input.rule == InputRule::Text && input.textRule != nullptr ? input.textRule->number
                                                                    : input.rule;
}

bool IsFigureRule(InputRule rule) {
  return rule == InputRule::Natural || rule == InputRule::UnsignedReal ||
         rule == InputRule::SignedReal;
}

}  // namespace

bool IsSeekable(const Input& input) {
  return IsFigureRule(SoughtRule(input));
}

namespace {

struct Point {
  double x = 0;
  double gap = kNaN;  // the result's full value minus the target; NaN where no figure shows
};

// The narrowest bracket a refinement reached: its end nearer the target, and the other.
struct Bracket {
  Point best;
  Point other;
};

bool Opposite(double a, double b) {
  return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Presses the section with the sought input at a value and reads the result
// at its full value: the one a worksheet keeps behind the figure, or the
// formula's at the inputs' numbers, so that a solution is found to more
// digits than the figure shows.
class Probe {
 public:
  Probe(const GoalSeekRequest& request, const Section& section)
      : section_(section), result_(*request.result), host_(SectionHost(section, request.fields)) {
    inputSlot_ = SlotOf(section, request.input->id);
    for (std::size_t i = 0; i < section.results.size(); ++i) {
      if (&section.results[i] == request.result) {
        resultSlot_ = section.inputs.size() + i;
        // The seek reads this figure alone; a section may skip the others.
        if (i < 64) wanted_ = ResultsWanted{1} << i;
      }
    }
    target_ = request.target;
    if (result_.format != ResultFormat::Text) {
      targetText_ = FormatResultWithoutNegativeZero(result_.format, target_);  // never "-0.00"
    }
    whole_ = SoughtRule(section.inputs[inputSlot_]) == InputRule::Natural;
    worksheet_ = request.form->isWorksheet() ? request.form : nullptr;
  }

  double press(const std::string& text) {
    // The written text is often the value the refinement ended on: a press
    // that would repeat the last one is not run again.
    if (text == lastInput_ && evaluations_ > 0) return gap_;
    ++evaluations_;
    lastInput_ = text;
    AssignUtf8(host_.text(inputSlot_), text);
    host_.clearMessages();
    RunSection(section_, host_, worksheet_, worksheet_ != nullptr ? &memory_ : nullptr, wanted_);
    gap_ = gapShown();
    return gap_;
  }
  double gap(double x) { return press(FixedText(x, whole_)); }

  const std::u16string& shownText() const { return host_.text(resultSlot_); }
  // Whether the last press showed the target as the result's format shows it.
  bool showsTarget() const { return targetText_.empty() ? gap_ == 0 : shownText() == targetText_; }
  const std::u16string& targetText() const { return targetText_; }
  double lastGap() const { return gap_; }
  bool whole() const { return whole_; }
  int evaluations() const { return evaluations_; }
  bool spent() const { return evaluations_ >= kGoalSeekWorkLimit; }

 private:
  // The gap of the figure the last run showed.
  double gapShown() const {
    const std::u16string& shown = host_.text(resultSlot_);
    if (!IsSignedRealText(shown)) return kNaN;
    if (const std::optional<double> full = fullValue()) return *full - target_;
    const double value = ParseNumber(shown);
    // A figure without a full value behind it equal to the target but not
    // showing it ("-0.00" for 0) lies just beside it.
    if (value == target_ && !targetText_.empty() && shown != targetText_) {
      return std::signbit(value) ? -kTiny : kTiny;
    }
    return value - target_;
  }

  std::optional<double> fullValue() const {
    if (worksheet_ != nullptr) return memory_.valueBehind(result_.id, host_.text(resultSlot_));
    if (result_.formula == nullptr || section_.compute != nullptr) return std::nullopt;
    // The section showed a figure, so every input passed its rule.
    std::array<double, 32> numbers{};
    if (section_.inputs.size() > numbers.size()) return std::nullopt;
    for (std::size_t i = 0; i < section_.inputs.size(); ++i) {
      const Input& input = section_.inputs[i];
      const std::u16string& text = host_.text(i);
      if (text.empty() && input.whenEmpty) {
        numbers[i] = *input.whenEmpty;
      } else if (IsFigureRule(input.rule)) {
        numbers[i] = ParseNumber(text);
      } else {
        return std::nullopt;
      }
    }
    return result_.formula(Values(numbers.data(), section_.inputs.size()));
  }

  static constexpr double kTiny = 1e-300;
  const Section& section_;
  const Result& result_;
  SlotHost host_;
  FieldMemory memory_;  // a worksheet's full values behind its figures
  std::size_t inputSlot_ = 0;
  std::size_t resultSlot_ = 0;
  double target_ = 0;
  std::u16string targetText_;  // empty for a result shown as text
  bool whole_ = false;
  const FormSpec* worksheet_ = nullptr;
  double gap_ = kNaN;
  int evaluations_ = 0;
  std::string lastInput_;
  ResultsWanted wanted_ = kEveryResult;
};

// A value in [a, b] (gaps of opposite signs) where the gap is zero, or the
// narrowest bracket the doubles, the digits worth finding or the work limit
// allow. Regula falsi with the Illinois weighting, a bisection every third
// step so that the bracket shrinks whatever the shape; whole inputs bisect
// to neighbouring integers.
Bracket Refine(Probe& probe, Point a, Point b) {
  double weightA = a.gap;  // the gaps the secant uses; the Illinois step halves one
  double weightB = b.gap;
  int side = 0;
  for (int step = 0; step < 200 && !probe.spent(); ++step) {
    const double width = std::abs(b.x - a.x);
    if (probe.whole() ? width <= 1
                      : width <= kNarrowEnough * std::max({std::abs(a.x), std::abs(b.x), 1e-9})) {
      break;
    }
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
    if (c.gap == 0) return {c, c};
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
  return std::abs(a.gap) < std::abs(b.gap) ? Bracket{a, b} : Bracket{b, a};
}

// The search: the solutions bracketed so far and the nearest result reached.
class Seeker {
 public:
  Seeker(Probe& probe, double tolerance) : probe_(probe), tolerance_(tolerance) {}

  Point at(double x) {
    const Point p{x, probe_.gap(x)};
    if (std::isfinite(p.gap) && !(std::abs(p.gap) >= std::abs(nearest_.gap))) {
      nearest_ = p;
      nearestShown_ = probe_.shownText();
    }
    return p;
  }

  // What lies between two neighbouring probes: a solution where the gap
  // changes sign, the edge of the values that give a figure where only one
  // of them shows one.
  void between(const Point& previous, const Point& here) {
    if (here.gap == 0) {
      solutions_.push_back({here, here});
    } else if (std::isfinite(previous.gap) && std::isfinite(here.gap)) {
      solve(previous, here);
    } else if (std::isfinite(previous.gap)) {
      edge(previous, here.x);
    } else if (std::isfinite(here.gap)) {
      edge(here, previous.x);
    }
  }

  std::vector<Bracket>& solutions() { return solutions_; }
  const Point& nearest() const { return nearest_; }
  const std::u16string& nearestShown() const { return nearestShown_; }

 private:
  void solve(const Point& a, const Point& b) {
    if (!Opposite(a.gap, b.gap)) return;
    Bracket bracket = Refine(probe_, a, b);
    at(bracket.best.x);  // the nearest reached, and the probe left at the better end
    // A jump across the target (a pole) brackets no solution.
    if (probe_.whole() || std::abs(bracket.best.gap) <= tolerance_) solutions_.push_back(bracket);
  }

  // From a probe with a figure towards one without: halves the distance to
  // the last figure before the edge, so that what the form shows close to
  // the edge (a rate near -100 %) is looked at, not stepped over.
  void edge(Point inside, double outside) {
    const double span = std::abs(outside - inside.x);
    bool reached = false;  // on a plateau at the target, one value of the run is enough
    for (int step = 0; step < 100 && !probe_.spent(); ++step) {
      double x = inside.x + (outside - inside.x) / 2;
      if (probe_.whole()) x = std::round(x);
      if (x == inside.x || x == outside || std::abs(outside - inside.x) <= 1e-12 * span) break;
      const Point p = at(x);
      if (!std::isfinite(p.gap)) {
        outside = x;
        continue;
      }
      if (p.gap == 0) {
        if (!reached) solutions_.push_back({p, p});
        reached = true;
      } else {
        solve(inside, p);
      }
      inside = p;
    }
  }

  Probe& probe_;
  double tolerance_;
  std::vector<Bracket> solutions_;
  Point nearest_{0, kNaN};
  std::u16string nearestShown_;
};

// The text to write for a solution: rounded half up to the fewest decimals
// at which the result shows `wanted`, else an end of its bracket that does,
// else the solution in full. Leaves the probe pressed with the text.
std::string WrittenText(Probe& probe, const Bracket& found, const std::u16string& wanted) {
  if (probe.whole()) {
    const std::string text = FixedText(found.best.x, true);
    probe.press(text);
    return text;
  }
  std::string tried;
  for (int decimals = 0; decimals <= ShortestDecimals(found.best.x); ++decimals) {
    std::string text = RoundedHalfUp(found.best.x, decimals);
    if (text == tried) continue;
    tried = text;
    probe.press(text);
    if (probe.shownText() == wanted) return text;
  }
  for (const Point& end : {found.best, found.other}) {
    const std::string text = FixedText(end.x, false);
    probe.press(text);
    if (probe.shownText() == wanted) return text;
  }
  const std::string text = FixedText(found.best.x, false);
  probe.press(text);
  return text;
}

// A solution for a note: 10 significant digits, or two more than its
// rounding shows, at most the 15 a double holds for certain.
std::string InFull(double solution, const std::string& rounded) {
  const auto significant = static_cast<int>(
      std::count_if(rounded.begin(), rounded.end(), [](char c) { return c >= '0' && c <= '9'; }));
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), solution,
                                 std::chars_format::general, std::clamp(significant + 2, 10, 15))
                       .ptr;
  return std::string(buffer.data(), end);
}

// What a solution should show: the target as its format shows it where the
// full value reaches it, else whatever its better end shows.
std::u16string Wanted(Probe& probe, const Bracket& found, double tolerance) {
  if (!probe.targetText().empty() && std::abs(found.best.gap) <= tolerance) {
    return probe.targetText();
  }
  probe.gap(found.best.x);
  return probe.shownText();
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

  // Half a unit of the result's last decimal: the nearest a shown figure can come.
  const double tolerance =
      request.result->format == ResultFormat::Text
          ? 1e-9 * std::max(1.0, std::abs(request.target))
          : 0.5 * std::pow(10.0, -DecimalsOf(request.result->format)) * (1 + 1e-9);
  Probe probe(request, section);
  Seeker seeker(probe, tolerance);

  // Outward from the start on each side in steps growing fourfold, then
  // faster far away; a sign change between neighbouring figures brackets a
  // solution.
  const Point origin = seeker.at(start);
  if (origin.gap == 0) seeker.solutions().push_back({origin, origin});
  const double first = std::max(std::abs(start), 1.0) * 1e-2;
  const double low = signedInput ? -kSeekLimit : 0;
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
      const Point here = seeker.at(x);
      seeker.between(previous, here);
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

  std::vector<Bracket>& solutions = seeker.solutions();
  std::sort(solutions.begin(), solutions.end(),
            [](const Bracket& a, const Bracket& b) { return a.best.x < b.best.x; });
  solutions.erase(
      std::unique(solutions.begin(), solutions.end(),
                  [](const Bracket& a, const Bracket& b) { return a.best.x == b.best.x; }),
      solutions.end());

  GoalSeekOutcome outcome;
  outcome.solution = kNaN;
  if (solutions.empty()) {
    const std::string range = signedInput ? "between -1e15 and 1e15" : "between 0 and 1e15";
    const Point& nearest = seeker.nearest();
    if (!std::isfinite(nearest.gap)) {
      outcome.message =
          "No value of " + inputName + " " + range + " gives a figure for " + resultName + ".";
    } else {
      outcome.inputText = WrittenText(probe, {nearest, nearest}, seeker.nearestShown());
      outcome.resultText = Utf16ToUtf8(probe.shownText());
      outcome.message = "No value of " + inputName + " " + range + " gives " + resultName + " " +
                        ShortNumber(request.target) + "; the nearest result reached is " +
                        outcome.resultText + " (" + inputName + " " + outcome.inputText + ").";
    }
    outcome.evaluations = probe.evaluations();
    return outcome;
  }

  const auto chosen =
      std::min_element(solutions.begin(), solutions.end(), [&](const Bracket& a, const Bracket& b) {
        return std::abs(a.best.x - start) < std::abs(b.best.x - start);
      });
  // The value written, then the others, each once and not that one; then back to it.
  const std::string written = WrittenText(probe, *chosen, Wanted(probe, *chosen, tolerance));
  std::vector<std::string> others;
  for (auto it = solutions.begin(); it != solutions.end(); ++it) {
    if (it == chosen || others.size() == kMaxOthersNoted || probe.spent()) continue;
    std::string other = WrittenText(probe, *it, Wanted(probe, *it, tolerance));
    if (other != written && std::find(others.begin(), others.end(), other) == others.end()) {
      others.push_back(std::move(other));
    }
  }
  const double solution = chosen->best.x;
  outcome.found = true;
  outcome.solution = solution;
  outcome.inputText = written;
  if (solutions.size() > 1) probe.press(written);  // back from the others
  outcome.resultText = Utf16ToUtf8(probe.shownText());
  outcome.others = std::move(others);
  const std::string& shown = outcome.resultText;
  if (!probe.showsTarget()) {
    outcome.message = std::string(probe.whole() ? "No whole number" : "No value") + " of " +
                      inputName + " gives " + resultName + " " + ShortNumber(request.target) +
                      " exactly; " + outcome.inputText + " gives " + shown + ".";
  } else if (const std::string full = InFull(solution, outcome.inputText);
             probe.lastGap() != 0 && ParseNumber(std::string_view(full)) !=
                                         ParseNumber(std::string_view(outcome.inputText))) {
    // The text is a rounding that shows the target; say what it rounds.
    outcome.message = "The exact solution is " + inputName + " " + full + "; " + outcome.inputText +
                      " is it rounded to the fewest decimals that still show " + resultName + " " +
                      shown + ".";
  }
  if (!outcome.others.empty()) {
    std::string list;
    for (const std::string& other : outcome.others) list += (list.empty() ? "" : "; ") + other;
    if (!outcome.message.empty()) outcome.message += " ";
    outcome.message += "Other values of " + inputName + " give " + resultName + " " + shown +
                       " too: " + list + ".";
  }
  outcome.evaluations = probe.evaluations();
  return outcome;
}

}  // namespace vertora
