/*
 * Builds the estimate page layouts from named templates: each template is loaded once per form
 * object and kept, then reset and reshaped for each page. `InitMitsuPDFTemplate` picks the
 * template for the orientation and page kind and places every item column from a fixed table of
 * left edges chosen by the three optional columns. It sizes the vertical separators and switches
 * the totals, remarks and page-number items for that page kind. Band colours remembered by
 * `UpdatePDFBaseColor` are applied to every template loaded or reset afterwards. The free helpers
 * measure label text and move labels and underlines to centre or stack them.
 */
#include "pdf/pdf_templates.h"

#include <algorithm>
#include <cmath>

#include "pdf/pdf_blocks.h"
#include "print/print_geometry.h"
#include "print/text_fit.h"

namespace qm::pdf {
namespace {

// Indexed by PdfTemplate, so the order matters: MitsuTemplate adds 1 or 2 to the first-page entry
// of each orientation, and SetPDFDefaultLine resets the first six entries.
constexpr const char* kTemplateNames[kPdfTemplateCount] = {
    "PRPageTateMitsuFirstPage", "PRPageTateMitsuMiddlePage", "PRPageTateMitsuFinalPage",
    "PRPageYokoMitsuFirstPage", "PRPageYokoMitsuMiddlePage", "PRPageYokoMitsuFinalPage",
    "PRPageTateMitsuPicPage",   "PRPageYokoMitsuPicPage",    "PRPageTotalClaim",
    "PRPageReceipt",            "PRPageFaxSender",           "PRPageCustomerList",
    "PRPageItemList",           "PRPageTateZairyouhiFirstPage", "PRPageTateZairyouhiPage",
    "PRPageYokoZairyouhiFirstPage", "PRPageYokoZairyouhiPage",
};

// Indexed like MitsuColumn; the names are pasted into template item names such as
// "PRLabel<part>Item<column><row>".
constexpr const char* kColumnNames[kMitsuColumnCount] = {"FreeEdit",  "Name", "Num",        "Unit",
                                                         "UnitPrice", "Cost", "TotalPrice", "Etc"};

// Height of one table row; separator heights are a row count times this.
constexpr int kRowPitch = 16;

// Column left edges for the eight combinations of the optional columns, indexed by
// free item × 4 + cost × 2 + remarks; -1 where the column is hidden. Then the table's
// right edge.
struct LayoutRow {
  int left[kMitsuColumnCount];
};
constexpr LayoutRow kPortraitLayouts[8] = {
    {{-1, 28, 210, 251, 285, -1, 356, -1}},    // no free item, no cost, no remarks
    {{-1, 28, 139, 180, 214, -1, 285, 356}},   // remarks
    {{-1, 28, 191, 232, 266, 337, 408, -1}},   // cost
    {{-1, 28, 139, 180, 214, 285, 356, 427}},  // cost, remarks
    {{28, 139, 250, 291, 325, -1, 396, -1}},   // free item
    {{28, 80, 191, 232, 266, -1, 337, 408}},   // free item, remarks
    {{28, 139, 250, 291, 325, 396, 467, -1}},  // free item, cost
    {{28, 80, 191, 232, 266, 337, 408, 479}},  // everything
};
constexpr LayoutRow kLandscapeLayouts[8] = {
    {{-1, 38, 357, 411, 451, -1, 534, -1}},  {{-1, 38, 234, 288, 328, -1, 411, 534}},
    {{-1, 38, 286, 340, 380, 463, 532, -1}}, {{-1, 38, 234, 288, 328, 411, 480, 603}},
    {{38, 234, 430, 484, 524, -1, 607, -1}}, {{38, 90, 286, 340, 380, -1, 463, 586}},
    {{38, 234, 430, 484, 524, 607, 676, -1}}, {{38, 90, 286, 340, 380, 463, 532, 655}},
};
// Right edge of the table; the last visible column stretches to it.
constexpr int kPortraitRight = 539, kLandscapeRight = 776;

// std::nearbyint follows the current rounding mode, by default to nearest with halves to even:
// 197.5 gives 198, 196.5 gives 196.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The only page and the first page share the "FirstPage" items; every kind other than the middle
// page gets "FinalPage".
std::string PagePart(bool landscape, int pageKind) {
  std::string part = landscape ? "YokoMitsu" : "TateMitsu";
  if (pageKind == kOnlyPage || pageKind == kFirstPage) return part + "FirstPage";
  return part + (pageKind == kMiddlePage ? "MiddlePage" : "FinalPage");
}

}  // namespace

const char* ColumnName(MitsuColumn c) { return kColumnNames[static_cast<int>(c)]; }

// Example: landscape, free item and remarks but no cost gives index 4+0+1 = 5, so the left edges
// {38, 90, 286, 340, 380, -1, 463, 586} with the right edge 776.
ColumnLayout MitsuColumnLayout(bool landscape, bool freeEdit, bool cost, bool remarks) {
  const int index = (freeEdit ? 4 : 0) + (cost ? 2 : 0) + (remarks ? 1 : 0);
  const LayoutRow& row = (landscape ? kLandscapeLayouts : kPortraitLayouts)[index];
  ColumnLayout layout;
  for (int i = 0; i < kMitsuColumnCount; ++i) layout.left[static_cast<std::size_t>(i)] = row.left[i];
  layout.right = landscape ? kLandscapeRight : kPortraitRight;
  return layout;
}

MitsuTable MitsuTableOf(bool landscape, int pageKind) {
  switch (pageKind) {
    case kOnlyPage:
    // The default case covers kLastPage and any unknown kind.
    case kFirstPage: return landscape ? MitsuTable{255, 16} : MitsuTable{311, 26};
    case kMiddlePage: return landscape ? MitsuTable{28, 31} : MitsuTable{85, 41};
    default: return landscape ? MitsuTable{28, 28} : MitsuTable{85, 38};
  }
}

TFormPDFBase::TFormPDFBase(const Clock& clock) : report_(clock) {}

// Loaded on first use and kept; a page loaded after UpdatePDFBaseColor gets the remembered colours
// straight away.
TemplatePage& TFormPDFBase::Template(PdfTemplate t) {
  std::unique_ptr<TemplatePage>& page = pages_[static_cast<std::size_t>(t)];
  if (!page) {
    page = TemplatePage::Load(kTemplateNames[static_cast<int>(t)]);
    if (bandColours_) page->ApplyBandColours(bandColours_->first, bandColours_->second);
  }
  return *page;
}

TFormPDFBase::~TFormPDFBase() = default;

TemplatePage& TFormPDFBase::MitsuTemplate(bool landscape, int pageKind) {
  const int base = landscape ? static_cast<int>(PdfTemplate::YokoMitsuFirstPage) : 0;
  // Only and first pages take offset 0, the middle page 1, the last page 2.
  const int offset = pageKind == kMiddlePage ? 1 : pageKind == kLastPage ? 2 : 0;
  return Template(static_cast<PdfTemplate>(base + offset));
}

TemplatePage& TFormPDFBase::PicTemplate(bool landscape) {
  return Template(landscape ? PdfTemplate::YokoMitsuPicPage : PdfTemplate::TateMitsuPicPage);
}

// Scales millimetres by 842 points per 297 mm (the A4 height): 10 mm gives about 28.35.
double TFormPDFBase::MM2Dot(double mm) { return mm * 842 / 297; }

void TFormPDFBase::UpdatePDFBaseColor(const TMxConfigInfo& config) {
  // Remembered so that templates not loaded yet get these colours when Template loads them.
  bandColours_ = {config.LineColorOdd(), config.LineColorEven()};
  for (auto& page : pages_)
    if (page) page->ApplyBandColours(config.LineColorOdd(), config.LineColorEven());
}

// Uses the colours of `config` given here, not the remembered ones.
TemplatePage& TFormPDFBase::ResetTemplate(PdfTemplate t, const TMxConfigInfo& config) {
  TemplatePage& page = Template(t);
  page.Reset();
  page.ApplyBandColours(config.LineColorOdd(), config.LineColorEven());
  return page;
}

void TFormPDFBase::SetPDFDefaultLine() {
  for (int i = 0; i <= static_cast<int>(PdfTemplate::YokoMitsuFinalPage); ++i) Template(static_cast<PdfTemplate>(i)).Reset();
}

TemplatePage& TFormPDFBase::InitMitsuPDFTemplate(TChartType kind, int pageKind, bool landscape,
                                                 const TPrintMitsuOptions& o, const TMxConfigInfo& config) {
  // The page in its default layout (what SetPDFDefaultLine does for every table), with
  // nothing of the page filled before and the settings' band colours.
  TemplatePage& t = MitsuTemplate(landscape, pageKind);
  // Reset clears what an earlier page set, so each call starts from the template's default layout.
  t.Reset();
  t.ApplyBandColours(config.LineColorOdd(), config.LineColorEven());
  const std::string p = PagePart(landscape, pageKind);
  const bool first = pageKind == kOnlyPage || pageKind == kFirstPage;
  const bool tanka = kind == TChartType::tcTankaMitumori;
  const MitsuTable table = MitsuTableOf(landscape, pageKind);
  const int rows = table.rows;

  if (first) PrepareMitsuHead(t, p, o, config);

  // Columns: the optional ones follow their boxes; every visible one moves to its place.
  const ColumnLayout layout = MitsuColumnLayout(landscape, o.PrintFreeEdit, o.PrintCost, o.PrintNote);
  // A column's width runs to the next visible column's left edge, or to the table's right edge.
  // Portrait with no optional column: Name spans 28 to 210, width 182, and TotalPrice spans 356 to
  // 539, width 183.
  for (int c = 0; c < kMitsuColumnCount; ++c) {
    const int left = layout.left[static_cast<std::size_t>(c)];
    int right = layout.right;
    for (int next = c + 1; next < kMitsuColumnCount; ++next)
      if (layout.left[static_cast<std::size_t>(next)] >= 0) {
        right = layout.left[static_cast<std::size_t>(next)];
        break;
      }
    const std::string column = kColumnNames[c];
    const auto place = [&](TPRLabel& label) {
      label.Printable = left >= 0;
      // A hidden column keeps its old position; only its printability changes.
      if (left < 0) return;
      label.Left = left;
      label.Width = right - left;
    };
    place(t.Must<TPRLabel>("PRLabel" + p + "ChartFindingItem" + column));
    for (int n = 1; n <= rows; ++n) place(t.Must<TPRLabel>("PRLabel" + p + "Item" + column + std::to_string(n)));
  }

  // Separators: at every boundary between two visible columns, long from the amount
  // column on, short before it.
  int longRows = rows + 1, shortRows = rows;
  // With 26 rows, an only page of an estimate that is not a unit-price estimate gets long lines of
  // 24 × 16 = 384 and short ones of 21 × 16 = 336.
  if (pageKind == kOnlyPage) {
    longRows = rows - 2;
    shortRows = tanka ? rows - 2 : rows - 5;
  } else if (pageKind == kLastPage) {
    shortRows = tanka ? rows + 1 : rows - 2;
  } else if (tanka) {
    shortRows = rows + 1;
  }
  // The table starts at the free-item column when it is shown, otherwise at Name.
  const int tableLeft = layout.left[0] >= 0 ? layout.left[0] : layout.left[1];
  for (int k = 1; k < kMitsuColumnCount; ++k) {
    TPRRect& line = t.Must<TPRRect>("PRRect" + p + "VerLine" + std::to_string(k));
    const int left = layout.left[static_cast<std::size_t>(k)];
    // Separator k sits at column k's left edge; it is hidden with its column and at the table's
    // leftmost edge, where the frame already draws the line.
    line.Printable = left >= 0 && left != tableLeft;
    // A hidden column's separator keeps its old position but still gets its height set below.
    if (left >= 0) line.Left = left;
    const bool isLong = k >= static_cast<int>(MitsuColumn::TotalPrice);
    line.Height = kRowPitch * (isLong ? longRows : shortRows);
  }

  // What the page kind shows.
  const auto printable = [&](const char* kindName, const std::string& role, bool on) {
    // The kind name only picks the item prefix and type; any name other than "Label" or "Text" is
    // taken as a rectangle.
    if (std::string(kindName) == "Label") t.Must<TPRLabel>("PRLabel" + p + role).Printable = on;
    else if (std::string(kindName) == "Text") t.Must<TPRText>("PRText" + p + role).Printable = on;
    else t.Must<TPRRect>("PRRect" + p + role).Printable = on;
  };
  // Items this switch does not name keep the state Reset gave them, so the middle and last pages
  // show the template's own defaults for the remarks area and page number.
  switch (pageKind) {
    case kOnlyPage:
      printable("Rect", "EtcArea", true);
      printable("Text", "Etc", true);
      // On the only page the last three row lines are hidden, and the remarks area is shown in
      // their place.
      for (int n = rows - 2; n <= rows; ++n) printable("Rect", "Line" + std::to_string(n), false);
      printable("Label", "PageNo", false);
      printable("Label", "FindingPageTotal", false);
      for (const char* role : {"FindingSubTotal", "FindingTax", "FindingTotal"}) printable("Label", role, !tanka);
      break;
    case kFirstPage:
      printable("Rect", "EtcArea", false);
      printable("Text", "Etc", false);
      printable("Label", "PageNo", true);
      printable("Label", "FindingPageTotal", !tanka);
      for (const char* role : {"FindingSubTotal", "FindingTax", "FindingTotal"}) printable("Label", role, false);
      break;
    case kMiddlePage:
      printable("Label", "FindingPageTotal", !tanka);
      break;
    default:
      for (const char* role : {"FindingSubTotal", "FindingTax", "FindingTotal"}) printable("Label", role, !tanka);
      break;
  }
  return t;
}

void PrepareMitsuHead(TemplatePage& t, const std::string& part, const TPrintMitsuOptions& o,
                      const TMxConfigInfo& config) {
  // The three customer-name lines take the sender font size from the settings; the stamp box, its
  // line and its vertical line follow the print option together.
  for (int k = 1; k <= 3; ++k)
    t.Must<TPRLabel>("PRLabel" + part + "CustomerName" + std::to_string(k)).FontSize = config.SenderFontSize();
  for (const char* role : {"StampArea", "StampLine", "StampVerLine"})
    t.Must<TPRRect>("PRRect" + part + role).Printable = o.PrintStampArea;
}

TPReport& TFormPDFBase::BeginReport(const std::string& fileName, const std::string& documentTitle,
                                    std::function<int()> randomStart) {
  // An empty function leaves the report's earlier random start as it was.
  if (randomStart) report_.SetRandomStart(std::move(randomStart));
  report_.FileName = fileName;
  report_.SetDocumentTitle(documentTitle);
  report_.BeginDoc();
  return report_;
}

int FitLabelToText(TPRPage& page, TPRLabel& label) {
  label.Width = Round(page.TextWidth(label.Caption, label.FontName, label.FontBold, label.FontItalic, label.FontSize));
  return label.Width;
}

void CentreWithUnderline(TPRPage& page, const TPRPanel& panel, TPRLabel& label, TPRRect& underline) {
  FitLabelToText(page, label);
  // Never wider than the printable width: a longer text is condensed inside it.
  const int margin = static_cast<int>(kPrintMarginPt);
  // Capped at the panel width less a margin on each side, and never below 0.
  label.Width = std::min(label.Width, std::max(0, panel.Width - 2 * margin));
  // Example: a 200-wide label on a 595-wide panel gets left 297.5 − 100 = 197.5, which rounds to
  // 198.
  label.Left = Round(panel.Width / 2.0 - label.Width / 2.0);
  underline.Left = label.Left;
  underline.Width = label.Width;
}

void RestackNames(TPRPage& page, TPRLabel* const (&names)[3], TPRRect* const (&underlines)[3]) {
  TPRLabel& first = *names[0];
  // The line pitch is the width of one full-width character in the first name's font, so the names
  // stack one character height apart.
  const int pitch = Round(page.TextWidth("あ", first.FontName, first.FontBold, first.FontItalic, first.FontSize));
  for (int k = 0; k < 3; ++k) {
    // As wide as its text, but no wider than the label was laid out: a longer name is
    // condensed inside that.
    const int laidOut = names[k]->Width;
    FitLabelToText(page, *names[k]);
    names[k]->Width = std::min(names[k]->Width, laidOut);
    // All three tops count from the first name's top, so the first name stays where it is.
    names[k]->Top = first.Top + k * pitch;
    underlines[k]->Width = names[k]->Width;
    // Each underline sits one pitch below its name, at the top of the next name's line.
    underlines[k]->Top = first.Top + (k + 1) * pitch;
  }
}

void TFormPDFBase::InitStringPosMitsuFirstPage(bool landscape) {
  // Uses the first-page template of the orientation and its "FirstPage" item names.
  const TemplateItems items(MitsuTemplate(landscape, kFirstPage), PagePart(landscape, kFirstPage));
  CentreTitle(items);
  RestackCustomerNames(items);
  CentreWithUnderline(items.Template().Page(), items.Template().Panel(), items.Label("GrandTotal"),
                      items.Rect("GrandTotalUnderLine"));
}

}  // namespace qm::pdf
