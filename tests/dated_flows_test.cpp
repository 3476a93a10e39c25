/*
 * Tests the reading of dated cash flows, which are lines of an ISO date and an amount, and the
 * figures computed from them. ParseDatedFlows returns either the flows or an AmountListError. The
 * two helpers turn that result into flows, failing the test on an error, or into the error's text.
 * Parsed flows feed DatedNetPresentValue, DatedInternalRates with ClosestRoot, and DaySpan. Rates
 * are given in percent, and results are compared as FormatResult text.
 */
#include "finance/dated_flows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "forms/number_text.h"
#include "forms/utf.h"

namespace vertora {
namespace {

// On an error the test is marked failed but goes on with an empty list, which the callers' size
// assertions then stop.
std::vector<DatedFlow> Flows(std::u16string_view text) {
  auto parsed = ParseDatedFlows(text);
  if (auto* error = std::get_if<AmountListError>(&parsed)) {
    ADD_FAILURE() << Utf16ToUtf8(error->message);
    return {};
  }
  return std::get<std::vector<DatedFlow>>(parsed);
}

// Gives "(accepted)" for a list that parses, so a case expecting an error fails with a readable
// mismatch.
std::string Message(std::u16string_view text) {
  auto parsed = ParseDatedFlows(text);
  if (auto* error = std::get_if<AmountListError>(&parsed)) return Utf16ToUtf8(error->message);
  return "(accepted)";
}

std::string Four(double value) {
  return Utf16ToUtf8(FormatResult(ResultFormat::FourDecimals, value));
}

TEST(DatedFlows, WorkedExample) {
  // In any order: the earliest date is the start.
  const std::vector<DatedFlow> flows = Flows(
      u"2008-03-01 2750\n2008-01-01 -10000\n2008-10-30 4250\n2009-02-15 3250\n2009-04-01 2750");
  ASSERT_EQ(flows.size(), 5u);
  EXPECT_EQ(Utf16ToUtf8(FormatResult(ResultFormat::TwoDecimals, DatedNetPresentValue(flows, 9))),
            "2086.65");
  const RateRoots roots = DatedInternalRates(flows);
  ASSERT_EQ(roots.ratesPercent.size(), 1u);
  EXPECT_EQ(Four(ClosestRoot(roots, 9)), "37.3363");
  // 456 days: 366 through leap year 2008 to 2009-01-01, then 31 + 28 + 31 to April 1.
  EXPECT_EQ(DaySpan(flows), 456);
}

TEST(DatedFlows, ReadsLinesInEveryForm) {
  // Leading blanks, a tab, CRLF, a blank line, a semicolon between two flows, ".5" without a
  // leading zero and "-0" are all accepted.
  const std::vector<DatedFlow> flows =
      Flows(u"  2009-01-01\t-.5 \r\n\r\n2009-01-01 7;2010-12-31   -0\n");
  ASSERT_EQ(flows.size(), 3u);
  EXPECT_EQ(flows[0].amount, -0.5);
  EXPECT_EQ(flows[1].date, (CivilDate{2009, 1, 1}));
  EXPECT_EQ(flows[2].date, (CivilDate{2010, 12, 31}));
  // 729 days is 365 for 2009 plus 364 to December 31, 2010.
  EXPECT_EQ(DaySpan(flows), 729);

  // One line, as a command-line field holds it; a year of 365 days.
  const std::vector<DatedFlow> oneLine = Flows(u"2009-01-01 -100; 2010-01-01 110;");
  ASSERT_EQ(oneLine.size(), 2u);
  // -100 growing to 110 over exactly 365 days gives 10 percent.
  EXPECT_EQ(Four(DatedInternalRates(oneLine).ratesPercent.at(0)), "10.0000");
}

TEST(DatedFlows, NamesTheBadLine) {
  struct Case {
    std::u16string_view text;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {u"2008-01-01 -100\n2008-02-30 50",
            "Line 2: \"2008-02-30\" is a date that does not exist"},
           {u"2008-01-01 -100\n2008-13-01 50",
            "Line 2: \"2008-13-01\" is a date that does not exist"},
           {u"0999-12-31 -100\n2008-01-01 50",
            "Line 1: \"0999-12-31\" has a year outside 1000 to 9999"},
           {u"2008-01-01 -100\n\n2008-2-3 50", "Line 3: \"2008-2-3\" is not a date (YYYY-MM-DD)"},
           {u"-100 2008-01-01", "Line 1: \"-100\" is not a date (YYYY-MM-DD)"},
           {u"2008-01-01 -100\n2008-03-01 12a", "Line 2: \"12a\" is not a number"},
           {u"2008-01-01 -100\n2008-03-01 5*2", "Line 2: \"5*2\" is not a number"},
           {u"2008-01-01 -100\n2008-03-01", "Line 2: \"2008-03-01\" has no amount after the date"},
           {u"2008-01-01 -100 5\n2008-03-01 1",
            "Line 1: \"2008-01-01 -100 5\" holds more than a date and an amount"},
           {u"", "The list of dated cash flows is empty"},
           {u"\n \n", "The list of dated cash flows is empty"},
           {u"\n2008-01-01 -100\n", "Enter at least 2 dated cash flows; the list has 1 (line 2)"},
       }) {
    EXPECT_EQ(Message(c.text), c.message) << Utf16ToUtf8(c.text);
  }
  std::u16string many;
  for (int i = 0; i < 10001; ++i) many += u"2008-01-01 1\n";
  EXPECT_EQ(Message(many), "More than 10000 dated cash flows (line 10001)");
}

// Amounts at random days whose value at a chosen rate is zero: one outlay first, then
// receipts, so that rate is the only root.
TEST(DatedFlows, FindsTheRateTheFlowsWereBuiltFrom) {
  std::mt19937 random(15);
  std::uniform_int_distribution<long> day(1, 3000);
  std::uniform_real_distribution<double> amount(10, 1000);
  for (double rate : {-60.0, -5.0, 0.0, 12.5, 37.0, 400.0}) {
    const long start = DayNumber({2010, 6, 15});
    std::vector<DatedFlow> flows{{DateOfDayNumber(start), 0}};
    double worth = 0;
    for (int k = 0; k < 200; ++k) {
      const long d = start + day(random);
      flows.push_back({DateOfDayNumber(d), amount(random)});
      // Each receipt is discounted by (1 + rate/100) raised to -days/365; at 12.5 percent and 730
      // days the factor is 1/1.265625.
      worth += flows.back().amount * std::pow(1 + rate / 100, -(d - start) / 365.0);
    }
    // The first flow, at the start date, is set to minus the receipts' worth, so the value at the
    // chosen rate is zero.
    flows[0].amount = -worth;
    const RateRoots roots = DatedInternalRates(flows);
    ASSERT_EQ(roots.ratesPercent.size(), 1u) << rate;
    EXPECT_NEAR(roots.ratesPercent[0], rate, 1e-9);
    // The value's tolerance is scaled by the receipts' worth rather than fixed.
    EXPECT_NEAR(DatedNetPresentValue(flows, rate), 0, 1e-9 * worth);
  }
}

TEST(DatedFlows, NoRateWhereTheFlowsNeverChangeSign) {
  // All amounts are zero or positive whatever their order.
  const std::vector<DatedFlow> flows = Flows(u"2008-01-01 100\n2009-01-01 0\n2008-06-01 5");
  EXPECT_EQ(DatedInternalRates(flows).why, RateRoots::None::NoSignChange);
  // Flows that cancel on the same day leave nothing to discount.
  const std::vector<DatedFlow> cancelling = Flows(u"2008-01-01 100\n2008-01-01 -100");
  EXPECT_EQ(DatedInternalRates(cancelling).why, RateRoots::None::NoSignChange);
  EXPECT_EQ(DaySpan(cancelling), 0);
  // 0.1 + 0.9 − 1 leaves 2.8e-17 in binary: still nothing, not a sign change before the outflow.
  EXPECT_EQ(DatedInternalRates(Flows(u"2020-06-05 0.1\n2020-06-05 0.9\n2020-06-05 -1\n"
                                     u"2021-06-05 -1000000"))
                .why,
            RateRoots::None::NoSignChange);
}

}  // namespace
}  // namespace vertora
