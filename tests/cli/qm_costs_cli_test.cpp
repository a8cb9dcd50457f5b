// The cost breakdown on the command line: its JSON keys through build and dump, the
// figures of `qm costs` and `qm costs --apply`.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_test_support.h"

namespace {

using Result = qmtest::CliResult;

// The fixture adds a build-then-dump round trip to the Run and Write of CliTest.
class QmCostsTest : public qmtest::CliTest {
 protected:
  // Writes json to in.json, builds out.QM1 and returns the dump's JSON. A failing step is recorded
  // with EXPECT, so the test goes on with whatever the dump returned.
  QJsonObject BuildAndDump(const QByteArray& json) const {
    Write("in.json", json);
    const Result built = Run({"build", "in.json", "out.QM1"});
    EXPECT_EQ(built.exit, 0) << built.err.toStdString();
    const Result dumped = Run({"dump", "out.QM1"});
    EXPECT_EQ(dumped.exit, 0) << dumped.err.toStdString();
    return dumped.json();
  }
};

// Every key of the breakdown with a value no other key has.
const QByteArray kBreakdown = R"json({
  "CustomerInfo": {"CustomerName1": "山田建設"},
  "Lines": [
    {"Name": "足場", "Num": "100", "Price": "1200", "Trade": "仮設工事", "CostKind": "",
     "MaterialPrice": "500.5", "LaborPrice": "600.25", "LaborDays": "0.0125"},
    {"Name": "福利", "Num": "1", "Price": "1000", "Trade": "", "CostKind": "welfare"},
    {"Name": "安全", "Num": "1", "Price": "700", "Trade": "塗装工事", "CostKind": "safety"},
    {"Name": "建退共", "Num": "1", "Price": "300", "Trade": "", "CostKind": "kentaikyo"},
    {"Name": "備考だけ"}
  ],
  "CostRates": {"HealthInsurance": "5.01", "NursingCare": "0.91", "NursingCareShare": "60", "Pension": "9.2",
    "ChildContribution": "0.37", "ChildSupport": "0.115", "Employment": "1.1", "Accident": "0.45",
    "KentaikyoDaily": "330", "Kentaikyo": false, "SafetyRate": "1.25", "SafetyBase": "amount"},
  "Schedule": [{"Step": "足場組立", "PrepDays": "1.5", "WorkDays": "2"}, {"Step": "塗装", "PrepDays": "0", "WorkDays": "6.5"}]
})json";

// Every breakdown key must survive build and dump unchanged, including text figures such as
// "500.5" and "0.0125".
TEST_F(QmCostsTest, BuildThenDumpKeepsEveryKeyOfTheBreakdown) {
  const QJsonObject in = QJsonDocument::fromJson(kBreakdown).object();
  const QJsonObject dumped = BuildAndDump(kBreakdown);
  // CostRates and Schedule must come back equal as whole objects, so figures given as strings stay
  // strings and the Kentaikyo flag stays a boolean.
  EXPECT_EQ(dumped.value("CostRates"), in.value("CostRates"));
  EXPECT_EQ(dumped.value("Schedule"), in.value("Schedule"));
  const QJsonArray inLines = in.value("Lines").toArray(), outLines = dumped.value("Lines").toArray();
  // The dump may hold more lines than the input, so only the first inLines.size() lines are
  // compared. The "備考だけ" line has none of the keys, so its dumped line must lack them too.
  ASSERT_GE(outLines.size(), inLines.size());
  for (qsizetype i = 0; i < inLines.size(); ++i) {
    const QJsonObject want = inLines[i].toObject(), got = outLines[i].toObject();
    for (const char* key : {"Trade", "CostKind", "MaterialPrice", "LaborPrice", "LaborDays"})
      EXPECT_EQ(got.value(key), want.value(key)) << "line " << i << " " << key;
  }
}

// Each rate key is given alone in its own document. Every other rate must then keep the value a
// document without CostRates dumps, so no key writes into a neighbouring rate.
TEST_F(QmCostsTest, EachRateKeyReachesOnlyItsOwnRate) {
  const QJsonObject all = QJsonDocument::fromJson(kBreakdown).object().value("CostRates").toObject();
  Write("plain.json", R"({"Lines": [{"Name": "足場", "Num": "1", "Price": "1", "Trade": "仮設"}]})");
  ASSERT_EQ(Run({"build", "plain.json", "plain.QM1"}).exit, 0);
  const QJsonObject defaults = Run({"dump", "plain.QM1"}).json().value("CostRates").toObject();
  // The defaults hold as many rates as kBreakdown sets, so the loop below reaches every rate the
  // dump has.
  ASSERT_EQ(defaults.size(), all.size());
  for (auto it = all.begin(); it != all.end(); ++it) {
    // A fresh one-line document is parsed each round, so the rate inserted in an earlier round
    // does not carry over.
    QJsonObject one = QJsonDocument::fromJson(R"({"Lines": [{"Name": "足場", "Num": "1", "Price": "1", "Trade": "仮設"}]})")
                          .object();
    one.insert("CostRates", QJsonObject{{it.key(), it.value()}});
    const QJsonObject dumped = BuildAndDump(QJsonDocument(one).toJson());
    const QJsonObject rates = dumped.value("CostRates").toObject();
    // Over all dumped rates, the given key must equal its input value and every other rate its
    // default.
    for (auto r = rates.begin(); r != rates.end(); ++r)
      EXPECT_EQ(r.value(), r.key() == it.key() ? it.value() : defaults.value(r.key()))
          << r.key().toStdString() << " with only " << it.key().toStdString() << " given";
  }
}

// qm costs reads the JSON directly here, without a build step.
TEST_F(QmCostsTest, CostsPrintsTheFiguresOfEachTradeAndTheSchedule) {
  Write("est.json", R"json({"Lines": [
    {"Name": "足場", "Num": "100", "Price": "1200", "Trade": "仮設工事", "MaterialPrice": "500", "LaborPrice": "600", "LaborDays": "0.02"},
    {"Name": "外壁塗装", "Num": "150", "Price": "2300", "Trade": "塗装工事", "MaterialPrice": "800", "LaborPrice": "1200", "LaborDays": "0.05"},
    {"Name": "法定福利費", "Num": "1", "Price": "1000", "CostKind": "welfare"}],
    "Schedule": [{"Step": "足場組立", "PrepDays": "1", "WorkDays": "2"}, {"Step": "塗装", "PrepDays": "0.5", "WorkDays": "6"}]})json");
  const Result r = Run({"costs", "est.json"});
  ASSERT_EQ(r.exit, 0) << r.err.toStdString();
  const QJsonObject costs = r.json();
  const QJsonArray trades = costs.value("Trades").toArray();
  ASSERT_EQ(trades.size(), 2);
  const QJsonObject scaffold = trades[0].toObject(), paint = trades[1].toObject();
  EXPECT_EQ(scaffold.value("Trade"), QJsonValue("仮設工事"));
  // 60,000 yen of labour at the default rates, each insurance cut to the yen.
  EXPECT_EQ(scaffold.value("WelfareByInsurance").toObject(),
            (QJsonObject{{"HealthInsurance", "2955"}, {"NursingCare", "486"}, {"Pension", "5490"},
                         {"ChildContribution", "216"}, {"ChildSupport", "0"}, {"Employment", "630"}, {"Accident", "0"}}));
  // 9777 is the sum of the seven insurance amounts above: 2955 + 486 + 5490 + 216 + 630.
  EXPECT_EQ(scaffold.value("WelfareComputed"), QJsonValue("9777"));
  // 100 units × 0.02 LaborDays per unit gives the 2 worker-days.
  EXPECT_EQ(scaffold.value("KentaikyoComputed"), QJsonValue("640"));  // 2 worker-days
  // Other is the 120,000 amount (100 × 1200) less 50,000 of material (100 × 500) and 60,000 of
  // labour (100 × 600).
  EXPECT_EQ(scaffold.value("Other"), QJsonValue("10000"));
  // The welfare line without a trade belongs to the trade above it.
  EXPECT_EQ(paint.value("Amount"), QJsonValue("346000"));
  // The Amount of 346,000 is 150 × 2300 = 345,000 plus the 1,000 welfare line, which is also this
  // trade's Welfare.
  EXPECT_EQ(paint.value("Welfare"), QJsonValue("1000"));
  // 150 units × 0.05 LaborDays per unit.
  EXPECT_EQ(paint.value("LaborDays"), QJsonValue("7.5"));
  // 120,000 of scaffolding plus 346,000 of painting.
  EXPECT_EQ(costs.value("Total").toObject().value("Amount"), QJsonValue("466000"));
  // The total row is told apart from the trade rows by having no Trade key.
  EXPECT_FALSE(costs.value("Total").toObject().contains("Trade"));
  // Prep is 1 + 0.5 and Work is 2 + 6, summed over the two schedule steps.
  EXPECT_EQ(costs.value("ScheduleDays").toObject(), (QJsonObject{{"Prep", "1.5"}, {"Work", "8"}}));
  EXPECT_EQ(costs.value("Schedule").toArray().size(), 2);

  // --apply: the computed amounts become lines of each trade, and the saved file has them.
  const Result applied = Run({"costs", "est.json", "--apply", "applied.QM1"});
  // After --apply, each trade's entered Welfare and Kentaikyo must equal its computed figures.
  ASSERT_EQ(applied.exit, 0) << applied.err.toStdString();
  const QJsonObject after = applied.json();
  for (const QJsonValue t : after.value("Trades").toArray()) {
    EXPECT_EQ(t.toObject().value("Welfare"), t.toObject().value("WelfareComputed"));
    EXPECT_EQ(t.toObject().value("Kentaikyo"), t.toObject().value("KentaikyoComputed"));
  }
  const QJsonArray saved = Run({"dump", "applied.QM1"}).json().value("Lines").toArray();
  EXPECT_EQ(saved[1].toObject().value("Name"), QJsonValue("法定福利費（事業主負担分）"));
  EXPECT_EQ(saved[1].toObject().value("TotalPrice"), QJsonValue("9777"));
  EXPECT_EQ(saved[2].toObject().value("Name"), QJsonValue("建退共掛金"));
  // Reading the applied file back must give the same trade figures, so the added lines change no
  // total when counted again.
  EXPECT_EQ(Run({"costs", "applied.QM1"}).json().value("Trades"), after.value("Trades"));
}

// Each bad input must fail with exit 1 and name the offending key by its path, array index
// included. The cases are a CostKind value not in use, a non-numeric day count, an out-of-place
// percentage, an unknown SafetyBase, a string in place of the Kentaikyo boolean, and unknown rate
// and schedule keys.
TEST_F(QmCostsTest, WrongBreakdownKeysAreNamed) {
  const struct {
    const char* json;
    const char* said;
  } cases[] = {
      {R"({"Lines": [{"Name": "a", "CostKind": "labor"}]})", "Lines[0].CostKind"},
      {R"({"Lines": [{"Name": "a", "LaborDays": "abc"}]})", "Lines[0].LaborDays"},
      {R"({"CostRates": {"Pension": "120"}})", "CostRates.Pension"},
      {R"({"CostRates": {"SafetyBase": "labour"}})", "CostRates.SafetyBase"},
      {R"({"CostRates": {"Kentaikyo": "yes"}})", "CostRates.Kentaikyo"},
      {R"({"CostRates": {"Health": "4"}})", "CostRates.Health"},
      {R"({"Schedule": [{"Step": "a", "Days": "1"}]})", "Schedule[0].Days"},
  };
  // bad.json is overwritten each round, so each case runs alone.
  for (const auto& c : cases) {
    Write("bad.json", c.json);
    const Result r = Run({"costs", "bad.json"});
    EXPECT_EQ(r.exit, 1) << c.json;
    EXPECT_TRUE(r.err.contains(c.said)) << c.json << ": " << r.err.toStdString();
  }
}

}  // namespace
