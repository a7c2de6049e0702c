// A page's address read as the command line is read: the settings in the order given, the
// page's own options kept aside, and everything refused named in one readable line.
#include "form/link_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = form::Setting::Kind;
// The two numbers are the bounds quoted in refusals, such as 1 to 10000 for dots; the switch and
// the choice leave them 0. A choice lists its words split by spaces, and its number is the word's
// place counted from 0: tex 0, wire 1, point 2.
const std::vector<form::Setting> kTable = {
    {"dots", K::kWhole, 1, 10000, nullptr, ""},
    {"twist", K::kReal, 0, 6, nullptr, ""},
    {"trails", K::kSwitch, 0, 0, nullptr, ""},
    {"fill", K::kChoice, 0, 0, "tex wire point", ""},
};
// Order matters here and in the table: the refusal of an unknown name lists the table's names
// first, then these.
const std::vector<std::string> kPage = {"size", "seed", "frames", "fps"};

// Flattens a reading into one string, so a single comparison checks order, text and number
// together. The number prints with six decimals: twist=2 becomes "twist=2(2.000000)". Either
// pointer may be null when a test does not need that part.
std::string Read(const std::string& query, std::string* problems = nullptr,
                 std::string* page = nullptr) {
  const form::LinkReading r = form::ReadLinkQuery(query, kTable, kPage);
  std::string out;
  for (const form::GivenSetting& g : r.settings)
    out += (out.empty() ? "" : " ") + g.name + "=" + g.text + "(" + std::to_string(g.number) + ")";
  if (problems) *problems = r.problems;
  if (page) *page = r.page_part;
  return out;
}

TEST(LinkSettings, ReadsTheSettingsInTheOrderGivenAndKeepsThePagesOptionsAside) {
  std::string problems, page;
  // A switch given twice yields two entries, trails 1 and then trails 0, not one merged result.
  EXPECT_EQ(Read("?size=400x300&twist=2&trails&dots=5000&no-trails&fps&frames=60&fill=wire",
                 &problems, &page),
            "twist=2(2.000000) trails=1(1.000000) dots=5000(5000.000000) trails=0(0.000000) "
            "fill=wire(1.000000)");
  EXPECT_EQ(problems, "");
  // The page's options stood scattered among the settings; they come back joined in their order,
  // without the leading "?", and fps still has no value.
  EXPECT_EQ(page, "size=400x300&fps&frames=60");
  // Encoded as a browser encodes a form's fields; empty pieces are nothing.
  EXPECT_EQ(Read("fill=%70oint&&twist=1%2E5&", &problems),
            "fill=point(2.000000) twist=1.5(1.500000)");
  EXPECT_EQ(problems, "");
}

TEST(LinkSettings, NamesEverythingItRefusesInOneLineAndAppliesTheRest) {
  const struct {
    const char* query;
    const char* problem;
  } cases[] = {
      {"twist=abc", "twist needs a number from 0 to 6, got 'abc'"},
      {"twist=7", "twist needs a number from 0 to 6, got '7'"},
      {"twist", "twist needs a number from 0 to 6"},
      {"dots=1e3", "dots needs a whole number from 1 to 10000, got '1e3'"},
      {"fill=wire+frame", "fill needs tex, wire or point, got 'wire frame'"},
      {"trails=1", "trails takes no value: give trails or no-trails"},
      {"no-twist=2",
       "'no-twist' is not an option here (dots, twist, trails, fill, size, seed, "
       "frames, fps)"},
      {"%00%FF\x01=\xff", "'?\?\?' is not an option here"},
      {"twist=%", "twist needs a number from 0 to 6, got '%'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    std::string problems;
    // The valid dots=7 follows each bad piece, so this fails if a refusal stops the reading.
    EXPECT_EQ(Read(std::string(c.query) + "&dots=7", &problems), "dots=7(7.000000)");
    EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    EXPECT_EQ(problems.find('\n'), std::string::npos);
  }
  std::string problems;
  // An overlong value between two unknown names: its quote must be cut short without losing the
  // problem after it.
  Read("bad&twist=" + std::string(5000, '9') + "&worse", &problems);
  EXPECT_EQ(problems.rfind("Left out of the address: 'bad' is not an option here", 0), 0u)
      << problems;
  EXPECT_NE(problems.find("got '9999999999999999999999999999999999999999...'; 'worse'"),
            std::string::npos)
      << problems;
  EXPECT_LT(problems.size(), 400u);
}

TEST(LinkSettings, TheQueryHoldsWhatDiffersFromTheStartAndWhatReadsBack) {
  const std::vector<form::GivenSetting> start = {
      {"dots", 1000, "1000"}, {"twist", 2.376, "2.376"}, {"trails", 0, "0"}, {"fill", 0, "tex"}};
  EXPECT_EQ(form::LinkQuery("size=10x10", start, start, kTable), "size=10x10");
  // The numbers are deliberately out of step with the texts: fill keeps number 0 but its text went
  // from tex to point, and it must still be written. Dots is unchanged and drops out.
  const std::vector<form::GivenSetting> now = {
      {"dots", 1000, "1000"}, {"twist", 0, "1."}, {"trails", 1, "1"}, {"fill", 0, "point"}};
  EXPECT_EQ(form::LinkQuery("", now, start, kTable), "twist=1.&trails&fill=point");
  std::string problems;
  EXPECT_EQ(Read(form::LinkQuery("", now, start, kTable), &problems),
            "twist=1.(1.000000) trails=1(1.000000) fill=point(2.000000)");
  // A field half typed is left out; a switch turned off is written so.
  const std::vector<form::GivenSetting> typing = {{"twist", 0, "1.5e"}, {"trails", 0, "0"}};
  // Twist has no starting value here, so it cannot be dropped for being unchanged, only for its
  // unreadable text.
  const std::vector<form::GivenSetting> on = {{"trails", 1, "1"}};
  EXPECT_EQ(form::LinkQuery("fps", typing, on, kTable), "fps&no-trails");
}

}  // namespace
