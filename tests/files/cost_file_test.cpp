// The cost file format: the fixture byte for byte, one field to one record. What it
// refuses is replayed from fuzz/corpus/cost_file, every prefix of a good file included.
#include "files/cost_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/atomic_file.h"
#include "base/cp932.h"
#include "base/error.h"
#include "files/document_file.h"

namespace qm {
namespace {

// Read anew on each call; the first test both writes and reads against these bytes and the second
// takes its baseline records from them, so the fixture file and FixtureDocument must change
// together.
std::string Fixture() { return ReadWholeFile(QM_TEST_DATA_DIR "/costs/breakdown.QMC"); }

// Parses decimal text, so amounts such as 8000.5 or -300 reach the file exactly as written here.
Currency D(const char* text) { return Currency::ParseDecimal(text); }

// The document tests/data/costs/breakdown.QMC was written for: every field a value of its
// own, none a default.
TMxEstimateObjectList FixtureDocument() {
  TMxEstimateObjectList doc;
  // The second name holds a double quote and a comma, characters a comma-separated record cannot
  // carry bare.
  for (const char* name : {"基礎工事", "型枠 \"A\",B", "足場", "法定福利費（事業主負担分）"}) {
    doc.Add(std::make_unique<TMxEstimateObject>());
    doc.Items(doc.Count() - 1).SetName(name);
  }
  doc.Items(0).SetBreakdown({"土工事・基礎①", CostKind::MaterialLabor, D("1500"), D("8000.5"), D("0.25")});
  // An empty trade and three absent amounts; as the labour case below shows, an absent amount is
  // written as an empty field, which differs from a written zero.
  doc.Items(1).SetBreakdown({"", CostKind::Safety, std::nullopt, std::nullopt, std::nullopt});
  doc.Items(3).SetBreakdown({"ｶﾞｲｿｳ", CostKind::Welfare, D("-300"), D("12"), std::nullopt});
  const std::pair<const char*, const char*> rates[] = {
      {"HealthInsurance", "5.1"}, {"NursingCare", "0.91"}, {"NursingCareShare", "60"}, {"Pension", "9.2"},
      {"ChildContribution", "0.37"}, {"ChildSupport", "0.12"}, {"Employment", "1.1"}, {"Accident", "0.3"},
      {"KentaikyoDaily", "330"}, {"Kentaikyo", "0"}, {"SafetyRate", "1.5"}, {"SafetyBase", "amount"}};
  // The key is streamed on failure so a rejected rate names itself.
  for (const auto& [key, text] : rates) EXPECT_TRUE(SetCostRateText(doc.Costs().rates, key, text)) << key;
  doc.Costs().schedule = {{"準備工", D("2"), D("0.5")}, {"躯体 工事", D("1"), D("14")}};
  return doc;
}

// The SHA-256 test vector of "abc".
const std::string kAbcHash = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Splits on CRLF only, and bytes after the last CRLF are dropped: "A\r\nB\r\n" gives {"A","B"},
// but "A\r\nB" gives only {"A"}.
std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  for (std::size_t from = 0, end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
    records.push_back(bytes.substr(from, end - from));
  return records;
}

TEST(CostFile, WritesTheFixtureByteForByteAndReadsItBack) {
  // Checks the hash against the known vector first, so a mismatch below points at the format
  // rather than the hash.
  EXPECT_EQ(EstimateHash("abc"), kAbcHash);
  const TMxEstimateObjectList doc = FixtureDocument();
  const CostFile file = CostFileOf(doc, EstimateHash("abc"));
  EXPECT_EQ(WriteCostFile(file), Fixture());
  // The defaults are only the fallback for reading; the result must still equal exactly what was
  // written.
  EXPECT_EQ(ReadCostFile(Fixture(), CostRates::Defaults()), file);
}

// Each field of the breakdown changed alone changes exactly one record, the one that
// carries it: no field is written under another's place.
TEST(CostFile, EachFieldChangesOnlyItsOwnRecord) {
  // Each case changes one thing in a fresh fixture document and names the one record that must
  // then differ.
  struct Case {
    const char* field;
    std::function<void(TMxEstimateObjectList&)> change;
    std::string record;  // the record as it then reads
  };
  // A breakdown is replaced as a whole, so setLine copies line i's breakdown, applies f to the
  // copy and stores it back.
  const auto setLine = [](int i, std::function<void(LineCost&)> f) {
    return [i, f](TMxEstimateObjectList& d) {
      LineCost c = d.Items(i).Breakdown();
      f(c);
      d.Items(i).SetBreakdown(c);
    };
  };
  // The expected records show the encoding: MaterialLabor is written as an empty kind field and
  // Kentaikyo as "kentaikyo", an absent labour price as an empty field, while a labour-day count
  // of 0 is written as "0".
  std::vector<Case> cases = {
      {"trade", setLine(0, [](LineCost& c) { c.trade = "内装"; }), "LINE,0,基礎工事,内装,,1500,8000.5,0.25"},
      {"kind", setLine(0, [](LineCost& c) { c.kind = CostKind::Kentaikyo; }),
       "LINE,0,基礎工事,土工事・基礎①,kentaikyo,1500,8000.5,0.25"},
      {"material", setLine(0, [](LineCost& c) { c.materialPrice = D("7"); }),
       "LINE,0,基礎工事,土工事・基礎①,,7,8000.5,0.25"},
      {"labour", setLine(0, [](LineCost& c) { c.laborPrice.reset(); }), "LINE,0,基礎工事,土工事・基礎①,,1500,,0.25"},
      {"worker-days", setLine(0, [](LineCost& c) { c.laborDays = D("0"); }),
       "LINE,0,基礎工事,土工事・基礎①,,1500,8000.5,0"},
      {"name", [](TMxEstimateObjectList& d) { d.Items(3).SetName("福利"); }, "LINE,3,福利,ｶﾞｲｿｳ,welfare,-300,12,"},
      {"step", [](TMxEstimateObjectList& d) { d.Costs().schedule[0].step = "解体"; }, "STEP,解体,2,0.5"},
      {"preparation days", [](TMxEstimateObjectList& d) { d.Costs().schedule[1].prepDays = D("3"); },
       "STEP,\"躯体 工事\",3,14"},
      {"work days", [](TMxEstimateObjectList& d) { d.Costs().schedule[1].workDays = D("2.5"); },
       "STEP,\"躯体 工事\",1,2.5"},
  };
  // Each rate key gets a value unlike its fixture value: "1" for Kentaikyo (fixture "0"), "labor"
  // for SafetyBase (fixture "amount") and "42" for every numeric rate.
  for (const std::string& key : CostRateKeys()) {
    const std::string text = key == "Kentaikyo" ? "1" : key == "SafetyBase" ? "labor" : "42";
    const auto set = [key, text](TMxEstimateObjectList& d) { ASSERT_TRUE(SetCostRateText(d.Costs().rates, key, text)); };
    cases.push_back({key.c_str(), set, "RATE," + key + "," + text});
  }
  const std::vector<std::string> before = Records(cp932::Decode(Fixture()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TMxEstimateObjectList doc = FixtureDocument();
    c.change(doc);
    // Written with the same hash as the fixture, so only the changed field can make a record
    // differ.
    const std::vector<std::string> after = Records(cp932::Decode(WriteCostFile(CostFileOf(doc, kAbcHash))));
    // A change must rewrite a record in place, never add or drop one, or the positions compared
    // below would not line up.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
      if (after[i] != before[i]) changed.push_back(after[i]);
    EXPECT_EQ(changed, std::vector<std::string>{c.record});
  }
}

TEST(CostFile, TextsThatWouldBreakARecordAreNotWritten) {
  TMxEstimateObjectList doc = FixtureDocument();
  // A line break inside a name would split its record when read back, so writing must throw rather
  // than emit it.
  doc.Items(0).SetName("a\r\nb");
  EXPECT_THROW(WriteCostFile(CostFileOf(doc, kAbcHash)), Error);
  doc = FixtureDocument();
  // A bare LF is refused as well, not only CRLF.
  doc.Costs().schedule[0].step = "a\nb";
  EXPECT_THROW(WriteCostFile(CostFileOf(doc, kAbcHash)), Error);
}

}  // namespace
}  // namespace qm
