/*
 * Tests TabStops, which computes tab positions from a text and a width function so that
 * tab-separated figures line up. Chars measures one unit per character, as a fixed-pitch font
 * would. Starts then replays the tabs against the computed stops to get where each figure begins.
 * The tests check figures against the headings above them, widths that push columns right, text
 * with no tabs, and every row of a 360-payment plan.
 */
#include "report/tab_stops.h"

#include <gtest/gtest.h>

#include <string>

#include "forms/utf.h"
#include "investment/payment_plan.h"

namespace vertora {
namespace {

// One unit a character, as in a fixed-pitch font.
double Chars(std::u16string_view text) {
  // Counts UTF-16 units, which is one per character for the ASCII text used here.
  return static_cast<double>(text.size());
}

// Where each tab-separated text of a line starts when tabs go to `stops`.
std::vector<double> Starts(std::u16string_view line, const std::vector<double>& stops) {
  std::vector<double> starts{0};
  double x = 0;
  for (char16_t c : line) {
    if (c == u'\t') {
      // upper_bound finds the first stop strictly right of x, so a tab at a stop moves to the next
      // one. Past the last stop, a tab advances 8 units.
      const auto next = std::upper_bound(stops.begin(), stops.end(), x);
      x = next == stops.end() ? x + 8 : *next;
      starts.push_back(x);
    } else {
      x += 1;
    }
  }
  return starts;
}

TEST(TabStops, EachColumnStandsUnderItsHeadingWhateverTheWidths) {
  const std::u16string text =
      u"TITLE\r\n"
      u" *N  *FIRST      *SECOND      *THIRD\r\n"
      u"______\r\n"
      u"1 of: 12.5\t\t3.25\t\t100.00\r\n"
      u"10 of: 1234.75\t\t0.00\t\t1.00\r\n";
  const std::vector<double> stops = TabStops(text, Chars, 1);
  // Headings "*SECOND" at 17 and "*THIRD" at 30.
  ASSERT_EQ(stops.size(), 4u);
  // Two tabs separate each figure, so stops 1 and 3 carry the headings.
  EXPECT_EQ(stops[1], 17);
  EXPECT_EQ(stops[3], 30);
  for (std::u16string_view row :
       {u"1 of: 12.5\t\t3.25\t\t100.00", u"10 of: 1234.75\t\t0.00\t\t1.00"}) {
    const std::vector<double> starts = Starts(row, stops);
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_EQ(starts[2], 17) << "under SECOND";
    EXPECT_EQ(starts[4], 30) << "under THIRD";
  }
}

TEST(TabStops, WideFiguresPushTheColumnsRightAndNoTabsGiveNone) {
  // B sits at 3, so "a" tabs to 3. The 14 digits end at 17, and with 2 as the last argument the
  // next stop is 17 + 2 = 19.
  const std::vector<double> stops = TabStops(u"A  B\na\t12345678901234\tx\n", Chars, 2);
  EXPECT_EQ(stops, (std::vector<double>{3, 19}));
  EXPECT_TRUE(TabStops(u"no tabs here\n", Chars, 2).empty());
  EXPECT_TRUE(TabStops(u"", Chars, 2).empty());
}

// The plan's figures line up in every row, the first included.
TEST(TabStops, ThePlansFiguresStandInColumns) {
  const std::u16string plan = BuildPaymentPlanText({200000, 0.5, 360});
  const std::vector<double> stops = TabStops(plan, Chars, 2);
  std::vector<double> first;
  std::size_t rows = 0;
  std::size_t start = 0;
  while (start < plan.size()) {
    // Lines are split on '\n' only; a '\r' left at a line's end is not a tab and does not move any
    // start.
    std::size_t end = plan.find(u'\n', start);
    if (end == std::u16string::npos) end = plan.size();
    const std::u16string_view line(plan.data() + start, end - start);
    start = end + 1;
    // Lines without tabs, such as headings, are skipped. The first tabbed row's starts become the
    // pattern that every later row must match.
    if (line.find(u'\t') == std::u16string_view::npos) continue;
    const std::vector<double> starts = Starts(line, stops);
    if (rows++ == 0) first = starts;
    ASSERT_EQ(starts, first) << Utf16ToUtf8(line);
  }
  EXPECT_EQ(rows, 360u);
}

}  // namespace
}  // namespace vertora
