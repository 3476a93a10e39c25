// Goal seek writes the solution itself, rounded half up to the fewest
// decimals that still show the target, and looks close to the edge of the
// values a form takes.
#include "forms/goal_seek.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/section_host.h"
#include "forms/utf.h"
#include "tests/calc_run.h"

namespace vertora {
namespace {

using nlohmann::json;

// The net present value of whole flows at a rate in %, in long double.
long double PresentValue(const std::vector<long long>& flows, long double ratePercent) {
  long double value = 0;
  long double discount = 1;
  for (const long long flow : flows) {
    value += static_cast<long double>(flow) * discount;
    discount /= 1 + ratePercent / 100;
  }
  return value;
}

// The one rate of flows that change sign once (an outlay, then receipts), by bisection.
long double OnlyRate(const std::vector<long long>& flows) {
  long double low = -99.9L;
  long double high = 1e6L;
  for (int step = 0; step < 200; ++step) {
    const long double middle = (low + high) / 2;
    (PresentValue(flows, middle) > 0 ? low : high) = middle;
  }
  return (low + high) / 2;
}

// A value to `decimals` decimals, rounded half up, as printf writes it.
std::string Fixed(long double value, int decimals) {
  const long double scale = std::pow(10.0L, decimals);
  const long double rounded = std::floor(std::abs(value) * scale + 0.5L) / scale;
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, value < 0 ? -rounded : rounded);
  return text;
}

std::string FlowsText(const std::vector<long long>& flows) {
  std::string text;
  for (const long long flow : flows) text += (text.empty() ? "" : ";") + std::to_string(flow);
  return text;
}

int DecimalsIn(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string NpvShownAt(const std::string& flows, const std::string& rate) {
  const CalcRun run = Calc({"CASH_FLOWS", "flows=" + flows, "rate=" + rate, "--json"});
  return json::parse(run.out)["results"]["1565"];
}

TEST(GoalSeek, TheRateWrittenIsTheInternalRateRoundedHalfUpToTheFewestDecimalsShowingZero) {
  const FormSpec& form = *FindForm("CASH_FLOWS");
  std::mt19937 random(20261217);
  std::uniform_int_distribution<long long> outlay(100, 1'000'000);
  std::uniform_int_distribution<int> count(1, 8);
  std::uniform_int_distribution<int> start(-20, 40);
  for (int problem = 0; problem < 48; ++problem) {
    std::vector<long long> flows = {-outlay(random)};
    const long long most = -flows.front() / 2 + 1;
    const int receipts = count(random);
    for (int i = 0; i < receipts; ++i) {
      flows.push_back(std::uniform_int_distribution<long long>(0, most)(random));
    }
    if (flows.back() == 0) flows.back() = 1;
    const std::string text = FlowsText(flows);
    const std::string startRate = std::to_string(start(random));
    const GoalSeekOutcome outcome = GoalSeek({&form,
                                              {{1561, U16(startRate)}, {1562, U16(text)}},
                                              form.inputNamed("rate"),
                                              form.resultNamed("npv"),
                                              0});
    SCOPED_TRACE(text + " from " + startRate);
    ASSERT_TRUE(outcome.found) << outcome.message;
    const long double rate = OnlyRate(flows);
    const int decimals = DecimalsIn(outcome.inputText);
    EXPECT_EQ(Fixed(std::stold(outcome.inputText), decimals), Fixed(rate, decimals));
    EXPECT_NEAR(outcome.solution, static_cast<double>(rate), 1e-9 * (1 + std::abs(rate)));
    EXPECT_EQ(outcome.resultText, "0.00");
    EXPECT_EQ(NpvShownAt(text, outcome.inputText), "0.00");
    // One decimal fewer no longer shows it.
    if (decimals > 0) {
      EXPECT_NE(NpvShownAt(text, Fixed(rate, decimals - 1)), "0.00");
    }
    EXPECT_LE(outcome.evaluations, kGoalSeekWorkLimit + 40);
  }
}

TEST(GoalSeek, WritesTheRoundedSolutionAndNotesItInFull) {
  const CalcRun run = Calc(
      {"CASH_FLOWS", "flows=-1000;300;400;500", "rate=10", "--seek", "rate", "--target", "npv=0"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "rate=8.8963");
  EXPECT_EQ(lines[1],
            "NOTE: The exact solution is rate 8.896339469; 8.8963 is it rounded to the fewest "
            "decimals that still show npv 0.00.");
}

TEST(GoalSeek, LooksUpToTheEdgeOfTheValuesTheFormTakes) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string firstLineOrMessage;
  };
  const Case cases[] = {
      // The value grows without bound as the rate nears -100 %: past -90 % it passes 1e8.
      {{"CASH_FLOWS", "flows=-1000;500*3", "--seek", "rate", "--target", "npv=100000000"},
       0,
       "rate=-98.28011557154"},
      // The change falls to nothing at -100 % and the form takes no rate below it.
      {{"PERCENT_CHANGE", "old=100", "pct=5", "periods=3", "--seek", "pct", "--target", "new=-5"},
       1,
       "vertora-calc: No value of pct between -1e15 and 1e15 gives new -5; the nearest result "
       "reached is 0.00 (pct -100)."},
  };
  for (const Case& c : cases) {
    const CalcRun run = Calc(c.args);
    EXPECT_EQ(run.status, c.status) << run.err;
    const auto lines = Lines(c.status == 0 ? run.out : run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.firstLineOrMessage);
  }
}

TEST(GoalSeek, OtherValuesAreNotedOnceWithoutTheOneWritten) {
  // The payback does not depend on the rate: every rate reaches it.
  const CalcRun run = Calc({"CASH_FLOWS", "flows=-100;50;50;50", "rate=10", "--seek", "rate",
                            "--target", "pb=2", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json seek = json::parse(run.out)["seek"];
  const std::string value = seek["value"];
  const std::string note = seek["note"].is_null() ? "" : seek["note"].get<std::string>();
  std::vector<std::string> listed;
  if (const auto colon = note.find(": "); colon != std::string::npos) {
    std::string list = note.substr(colon + 2, note.size() - colon - 3);
    for (std::size_t start = 0;;) {
      const std::size_t end = list.find("; ", start);
      listed.push_back(list.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_NE(listed[i], value) << note;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(listed[i], listed[j]) << note;
  }
}

// Goal seek asks a section for the one figure it reads; each figure, asked
// for alone, must read as a full press shows it, full value behind included.
TEST(GoalSeek, AFigureAskedForAloneReadsAsInAFullPress) {
  std::mt19937 random(20261218);
  // An outlay, then mostly receipts: most problems have a rate of return, some several.
  std::uniform_int_distribution<int> outlay(1000, 20000);
  std::uniform_int_distribution<int> amount(-3000, 6000);
  std::uniform_int_distribution<int> count(1, 9);
  std::uniform_int_distribution<int> rate(-99, 60);
  std::uniform_int_distribution<int> day(0, 2000);
  for (int problem = 0; problem < 40; ++problem) {
    std::string periodic;
    std::string dated;
    const int flows = count(random);
    for (int i = 0; i < flows; ++i) {
      const std::string value = std::to_string(i == 0 ? -outlay(random) : amount(random));
      periodic += (periodic.empty() ? "" : ";") + value;
      const int date = day(random);
      dated += "2026-" + std::string(date % 12 < 9 ? "0" : "") + std::to_string(date % 12 + 1) +
               "-" + std::to_string(10 + date % 18) + " " + value + "\n";
    }
    const std::string rateText = std::to_string(rate(random)) + ".5";
    const std::pair<const char*, std::vector<std::pair<int, std::u16string>>> cases[] = {
        {"CASH_FLOWS", {{1561, U16(rateText)}, {1562, U16(periodic)}}},
        {"DATED_CASH_FLOWS", {{1581, U16(rateText)}, {1582, U16(dated)}}},
    };
    for (const auto& [name, fields] : cases) {
      const FormSpec& form = *FindForm(name);
      const Section& section = form.sections.front();
      SlotHost full = SectionHost(section, fields);
      FieldMemory fullMemory;
      RunSection(section, full, &form, &fullMemory);
      for (std::size_t i = 0; i < section.results.size(); ++i) {
        SCOPED_TRACE(std::string(name) + " " + periodic + " at " + rateText + ": " +
                     std::string(section.results[i].name));
        SlotHost alone = SectionHost(section, fields);
        FieldMemory aloneMemory;
        RunSection(section, alone, &form, &aloneMemory, ResultsWanted{1} << i);
        const std::size_t slot = section.inputs.size() + i;
        EXPECT_EQ(Utf16ToUtf8(alone.text(slot)), Utf16ToUtf8(full.text(slot)));
        const int id = section.results[i].id;
        EXPECT_EQ(aloneMemory.valueBehind(id, alone.text(slot)),
                  fullMemory.valueBehind(id, full.text(slot)));
      }
    }
  }
}

}  // namespace
}  // namespace vertora
