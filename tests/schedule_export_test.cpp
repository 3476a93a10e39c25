// The suggested file name of a schedule and the clipboard forms of its cells.
#include "report/schedule_export.h"

#include <gtest/gtest.h>

namespace vertora {
namespace {

// Builds a schedule with only its title and inputs set. Every other member keeps its default.
Schedule Titled(std::string title, std::vector<std::pair<std::string, std::string>> inputs) {
  Schedule schedule;
  schedule.title = std::move(title);
  schedule.inputs = std::move(inputs);
  return schedule;
}

// The title is lowercased with spaces turned into hyphens, then each input's value follows an
// underscore. Trailing decimal zeros are dropped ("1.50" becomes "1.5"). Separators and other
// symbols become hyphens, "../../etc" becomes "etc", and values that end up empty are left out. An
// empty or all-dot result becomes "schedule".
TEST(ScheduleFileStemTest, IsTheTitleThenTheInputsValues) {
  struct Case {
    Schedule schedule;
    std::string stem;
  };
  const Case cases[] = {
      {Titled("Mortgage payment plan",
              {{"Amount", "100000.00"}, {"Rate, %", "1.50"}, {"Periods", "360"}}),
       "mortgage-payment-plan_100000_1.5_360"},
      {Titled("Loan schedule",
              {{"Type", "Annuity"}, {"Frequency", "Monthly"}, {"Start", "2027-01-31"}}),
       "loan-schedule_annuity_monthly_2027-01-31"},
      {Titled("  a/b\\c:d*  ", {{"x", "../../etc"}, {"y", ""}, {"z", "+"}}), "a-b-c-d_etc"},
      {Titled("Nusidėvėjimas", {{"Suma", "10.10"}}), "nusidėvėjimas_10.1"},
      {Titled("", {}), "schedule"},
      {Titled("...", {{"a", "..."}}), "schedule"},
      {Titled("Plan", {{"Amount", "1.#INF00"}, {"Rate", "NaN"}}), "plan_1-inf00_nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schedule.title);
    EXPECT_EQ(ScheduleFileStem(c.schedule), c.stem);
  }
}

TEST(ScheduleFileStemTest, StaysShortAndNeverCutsACharacter) {
  // The two-byte "ė" falls past the limit and is dropped whole, leaving kMaxFileStemBytes x's.
  const std::string stem = ScheduleFileStem(Titled(std::string(200, 'x') + "ė", {}));
  EXPECT_EQ(stem, std::string(kMaxFileStemBytes, 'x'));
  std::string title;
  for (int i = 0; i < 200; ++i) title += "ė";
  const std::string letters = ScheduleFileStem(Titled(title, {}));
  EXPECT_LE(letters.size(), kMaxFileStemBytes);
  EXPECT_EQ(letters.size() % 2, 0u) << "two bytes a letter, none cut in half";
}

const CellBlock kCells = {{"Month", "Payment <net>"},
                          {{"1", "8884.88"}, {"2", "a\tb\r\nc & \"d\""}}};

TEST(ClipboardTest, TabSeparatedHasAHeaderLineAndOneLinePerRow) {
  // Tab, CR and LF inside a cell each become a space, so "a\tb\r\nc" becomes "a b  c". An empty
  // block gives just the empty header line.
  EXPECT_EQ(TabSeparated(kCells), "Month\tPayment <net>\n1\t8884.88\n2\ta b  c & \"d\"\n");
  EXPECT_EQ(TabSeparated({}), "\n");
}

TEST(ClipboardTest, HtmlTableEscapesTheTexts) {
  // <, >, & and " are escaped, while tabs and line ends inside a cell are kept as they are.
  EXPECT_EQ(HtmlTable(kCells),
            "<meta charset=\"utf-8\">\n<table>\n"
            "<tr><th>Month</th><th>Payment &lt;net&gt;</th></tr>\n"
            "<tr><td>1</td><td>8884.88</td></tr>\n"
            "<tr><td>2</td><td>a\tb\r\nc &amp; &quot;d&quot;</td></tr>\n"
            "</table>\n");
}

TEST(ClipboardTest, TheWholeTableIsTheTitlesAndEveryRowWithoutTotals) {
  Schedule schedule;
  schedule.columns = {{"month", "Month"}, {"balance", "Balance"}};
  schedule.rows = {{"1", "5.00"}, {"2", "0.00"}};
  schedule.totals = {"", "5.00"};
  // The header comes from each column's second string, the title, not the key. Totals are left
  // out.
  const CellBlock block = WholeTable(schedule);
  EXPECT_EQ(block.header, (std::vector<std::string>{"Month", "Balance"}));
  EXPECT_EQ(block.rows, schedule.rows);
}

}  // namespace
}  // namespace vertora
