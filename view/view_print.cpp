// The printed report: the print commands, the print dialog, the preview and
// the page drawn from the report's lines.
#include <wx/dc.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "platform/wx/wx_text.h"
#include "resources/resource_ids.h"
#include "view/tep_configuration_view.h"

namespace {

// The report's face where the font system has it, else the desktop's
// monospace font.
constexpr const char* kReportFace = "Courier New";
// A font made at this em size (page units) is measured to find the sizes the
// report asks for.
constexpr double kProbeEm = 100.0;

wxFont ReportFont(double emPageUnits, const ReportFontSpec& spec, double ppi) {
  // Both of wxGTK's drawing paths (cairo for memory and preview DCs, the
  // print context for the printer DC) give a font of p points an em of
  // p * ppi / 72 logical units, scaled with the DC's user scale.
  wxFontInfo info(emPageUnits * 72.0 / ppi);
  static const bool hasFace = wxFontEnumerator::IsValidFacename(kReportFace);
  if (hasFace) {
    info.FaceName(kReportFace);
  } else {
    info.Family(wxFONTFAMILY_TELETYPE);
  }
  info.Weight(spec.weight).Underlined(spec.underline);
  return wxFont(info);
}

// Courier New's character cell per em (its ascent and descent, 1705 + 615
// of its 2048 units): the cell of a font given by its character height.
constexpr double kReportFaceCellPerEm = 2320.0 / 2048.0;

// One of the report's fonts on `dc`, its user scale already set: a positive
// height is the cell (line) height, a negative one the em, measured on the
// DC itself. A face whose cell is taller for that em than the report's face
// is made smaller to fit that cell, so that its ink keeps to the line's
// place. That is the usual case where Courier New is missing: DejaVu Sans
// Mono, the monospace face of most desktops and the one the scripts install,
// measures 117 of cell per 100 of em on the memory, preview and printer DCs
// alike, so the headings and rows get an em of 17.4 units for their 18, and
// the title, given by its cell, 13.7. The width is the font's own: a font
// drawn under a uniform scale keeps its shape, and wxGTK's DCs do not agree
// on stretching glyphs.
wxFont FitFont(wxDC& dc, const ReportFontSpec& spec, double ppi) {
  const bool characterHeight = spec.height <= 0;
  const double cell = characterHeight ? -spec.height * kReportFaceCellPerEm : spec.height;
  const wxFont probe = ReportFont(kProbeEm, spec, ppi);
  wxCoord probeHeight = 0;
  dc.GetTextExtent("0", nullptr, &probeHeight, nullptr, nullptr, &probe);
  double em = probeHeight > 0 ? cell * kProbeEm / probeHeight : cell;
  if (characterHeight) em = std::min(em, static_cast<double>(-spec.height));
  return ReportFont(em, spec, ppi);
}

void DrawReport(wxDC& dc, const wxRect& drawRect, const std::vector<ReportLine>& lines) {
  if (drawRect.GetRight() <= 0 || drawRect.GetBottom() <= 0) return;
  // The page's 900 x 1200 units over the rectangle from the origin to its
  // right and bottom edges, x and y scaled apart. The DC's scale is y's for
  // both, so that fonts are sized by the page's height on every DC (the
  // cairo DCs scale glyphs by one factor, the printer's by both), and x is
  // converted here.
  const double scaleX = static_cast<double>(drawRect.GetRight()) / kReportPageWidth;
  const double scaleY = static_cast<double>(drawRect.GetBottom()) / kReportPageHeight;
  double oldScaleX = 1.0;
  double oldScaleY = 1.0;
  dc.GetUserScale(&oldScaleX, &oldScaleY);
  const wxPoint oldOrigin = dc.GetLogicalOrigin();
  dc.SetLogicalOrigin(0, 0);
  dc.SetUserScale(scaleY, scaleY);
  const double ppi = wxGetDisplayPPI().y > 0 ? wxGetDisplayPPI().y : 96.0;

  std::array<std::optional<wxFont>, 3> fonts;
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  for (const ReportLine& line : lines) {
    auto& font = fonts[static_cast<std::size_t>(line.font)];
    if (!font) font = FitFont(dc, ReportFontSpecOf(line.font), ppi);
    dc.SetFont(*font);
    const wxString text =
        line.kind == ReportText::FileName ? platform::wx::ToWx(line.text) : platform::wx::AnsiToWx(line.text);
    dc.DrawText(text, wxRound(line.x * scaleX / scaleY), line.y);
  }
  dc.SetFont(wxNullFont);
  dc.SetUserScale(oldScaleX, oldScaleY);
  dc.SetLogicalOrigin(oldOrigin.x, oldOrigin.y);
}

// The one page of a job, its lines taken when the job began: the preview
// draws it again at every change of zoom, always the same page.
class ReportPrintout final : public wxPrintout {
 public:
  ReportPrintout(CTEPConfigurationView& view, std::shared_ptr<const std::vector<ReportLine>> lines)
      : wxPrintout("TEP Configuration"), view_(&view), lines_(std::move(lines)) {}

  // The view declares no page count: page 1 only.
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
  }
  bool HasPage(int page) override { return page == 1; }
  void OnBeginPrinting() override {
    if (view_) view_->OnBeginPrinting();
  }
  void OnEndPrinting() override {
    if (view_) view_->OnEndPrinting();
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (dc == nullptr || page != 1) return false;
    DrawReport(*dc, wxRect(wxPoint(0, 0), dc->GetSize()), *lines_);
    return true;
  }

 private:
  // The preview may outlive the view's commands, not the view's frame.
  wxWeakRef<CTEPConfigurationView> view_;
  std::shared_ptr<const std::vector<ReportLine>> lines_;
};

}  // namespace

void CTEPConfigurationView::BindPrintCommands() {
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrint(); }, res::ID_FILE_PRINT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintDirect(); }, res::ID_FILE_PRINT_DIRECT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFilePrintPreview(); }, res::ID_FILE_PRINT_PREVIEW);
}

bool CTEPConfigurationView::BeginPrintJob() {
  if (!FileCommandsOffered()) return false;
  // The time the command was given, however long the checks' boxes stay.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (!UpdateDocumentFromView()) return false;
  printReport = BuildReport(document, modelByte, local);
  return true;
}

void CTEPConfigurationView::OnFilePrint() {
  if (BeginPrintJob()) OnPreparePrinting(printDialogData, true);
}

void CTEPConfigurationView::OnFilePrintDirect() {
  if (BeginPrintJob()) OnPreparePrinting(printDialogData, false);
}

bool CTEPConfigurationView::OnPreparePrinting(wxPrintDialogData& printData, bool showPrintDialog) {
  // Every job starts at one copy, whatever the last one chose.
  printData.SetNoCopies(1);
  printData.GetPrintData().SetNoCopies(1);
  wxPrinter printer(&printData);
  ReportPrintout printout(*this, std::make_shared<const std::vector<ReportLine>>(printReport));
  if (!printer.Print(this, &printout, showPrintDialog)) return false;
  // The printer shares its settings with printData; the dialog's choices
  // (printer, paper, file) come back into its fields, else the next job
  // would give the old ones to the dialog.
  printData.GetPrintData().ConvertFromNative();
  return true;
}

void CTEPConfigurationView::OnFilePrintPreview() {
  if (!BeginPrintJob()) return;
  const auto lines = std::make_shared<const std::vector<ReportLine>>(printReport);
  // The preview owns both printouts; the second prints from its Print button.
  auto* preview =
      new wxPrintPreview(new ReportPrintout(*this, lines), new ReportPrintout(*this, lines), &printDialogData);
  if (!preview->IsOk()) {
    delete preview;
    return;
  }
  auto* previewFrame = new wxPreviewFrame(preview, frame, "Print Preview");
  previewFrame->Initialize();
  previewFrame->Show();
}

void CTEPConfigurationView::OnPrint(wxDC& dc, const wxRect& drawRect) { DrawReport(dc, drawRect, printReport); }
