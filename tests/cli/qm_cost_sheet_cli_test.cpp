// qm pages, render and pdf of the 材料費等内訳書 (tcZairyouhiUtiwake, 12), with its own
// section of print.ini.
#include <QFile>
#include <QJsonArray>

#include "cli_test_support.h"
#include "support/pdf_tools.h"

namespace qmtest {
namespace {

class QmCostSheetTest : public CliTest {
 protected:
  // Three lines of 100 with no trade: one trade, 「（工種なし）」.
  void Document(bool totalClaim) {
    QByteArray json = R"({"CustomerInfo": {"CustomerName1": "山田建設"}, "TotalClaimMode": )";
    json += totalClaim ? "true" : "false";
    json += R"(, "Lines": [{"Name": "品1", "Num": 3, "Price": 100, "TotalPrice": 300}]})";
    Write("doc.json", json);
    EXPECT_EQ(Run({"build", "doc.json", "doc.QM1"}).exit, 0);
  }

  // The pages `qm pages` lists, the copy set included.
  qsizetype Pages(const QStringList& more = {}, const QString& kind = "tcZairyouhiUtiwake") {
    const CliResult r = Run(QStringList{"pages", kind, "doc.QM1"} + more);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return r.json().value("Sequence").toArray().size();
  }
};

TEST_F(QmCostSheetTest, EveryPrintCommandTakesTheKindWithItsOwnSection) {
  Document(false);
  EXPECT_EQ(Pages(), 1);
  EXPECT_EQ(Pages({"--set", "PRINT_COPY=1"}), 2);  // the sheet and its copy
  Write("print.ini", "[KOUJI_UTIWAKE]\r\nPRINT_COPY=1\r\n");
  EXPECT_EQ(Pages(), 1);
  Write("print.ini", "[ZAIRYOUHI]\r\nPRINT_COPY=1\r\n");
  EXPECT_EQ(Pages({}, "12"), 2);

  const CliResult ops = Run({"render", "tcZairyouhiUtiwake", "doc.QM1", "--page", "1", "--ops"});
  ASSERT_EQ(ops.exit, 0) << ops.err.toStdString();
  for (const char* text : {"\"材料費等内訳書\"", "\"（工種なし）\"", "\"300\"", "\"■工程表\""})
    EXPECT_TRUE(ops.out.contains(text)) << text;
  const CliResult pdf = Run({"pdf", "tcZairyouhiUtiwake", "doc.QM1", "sheet.pdf", "--set", "PRINT_DIRECTION=1"});
  ASSERT_EQ(pdf.exit, 0) << pdf.err.toStdString();
  ExpectValidPdf(Path("sheet.pdf"));
  EXPECT_EQ(PdfPageCount(Path("sheet.pdf")), 1);  // the copy set is for paper
  EXPECT_EQ(PdfPageSize(Path("sheet.pdf"), 1), "842 x 595");

  // No tax wording, and no sheet of a total-claim document.
  const CliResult tax = Run({"pdf", "tcZairyouhiUtiwake", "doc.QM1", "t.pdf", "--tax", "exclusive"});
  EXPECT_TRUE(tax.exit == 1 && QString::fromUtf8(tax.err).contains("--tax は見積書などだけに使えます"))
      << tax.err.toStdString();
  Document(true);
  const CliResult claim = Run({"pdf", "tcZairyouhiUtiwake", "doc.QM1", "c.pdf"});
  EXPECT_EQ(claim.exit, 1);
  EXPECT_EQ(claim.err, "qm: 材料費等内訳書は合計請求モードでは印刷できません。\n");
  EXPECT_FALSE(QFile::exists(Path("t.pdf")) || QFile::exists(Path("c.pdf")));
}

}  // namespace
}  // namespace qmtest
