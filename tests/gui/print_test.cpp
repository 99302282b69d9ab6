// The printed report: the page drawn on a bitmap, the preview, and prints
// through GTK's print dialog and without it to GTK's file printer.
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gtk/print.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/report.h"
#include "pages/page_hart.h"
#include "resources/resource_ids.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using namespace std::chrono_literals;

constexpr const char* kTitle = "QUILLON INDUSTRIES - TEP Configuration";
constexpr const char* kListenTimeoutBox = "Listen mode timeout is too low\rListen mode timeout set to 5 seconds";
constexpr const char* kFilePrinter = "Print to File";

// The ink of a drawn page, asked in page units (900 x 1200 over the image).
class PageInk {
 public:
  explicit PageInk(const wxImage& image) : image_(image) {}

  int Row(int pageY) const { return pageY * image_.GetHeight() / kReportPageHeight; }
  int Column(int pageX) const { return pageX * image_.GetWidth() / kReportPageWidth; }
  // The leftmost and rightmost inked columns of the rows from pageTop to
  // pageBottom, in page units; -1 when they hold no ink.
  double Left(int pageTop, int pageBottom) const { return Edge(pageTop, pageBottom, true); }
  double Right(int pageTop, int pageBottom) const { return Edge(pageTop, pageBottom, false); }
  bool Empty(int pageTop, int pageBottom) const { return Left(pageTop, pageBottom) < 0; }

 private:
  double Edge(int pageTop, int pageBottom, bool left) const {
    int found = -1;
    const int bottom = std::min(Row(pageBottom), image_.GetHeight() - 1);
    for (int y = Row(pageTop); y <= bottom; ++y) {
      for (int x = 0; x < image_.GetWidth(); ++x) {
        if (image_.GetRed(x, y) >= 128) continue;
        if (found < 0 || (left ? x < found : x > found)) found = x;
      }
    }
    return found < 0 ? -1.0 : static_cast<double>(found) * kReportPageWidth / image_.GetWidth();
  }
  const wxImage& image_;
};

wxPreviewFrame* FindPreviewFrame() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* preview = dynamic_cast<wxPreviewFrame*>(window); preview != nullptr && !preview->IsBeingDeleted()) {
      return preview;
    }
  }
  return nullptr;
}

// What pdftotext makes of the PDF with these options.
std::string PdfText(const std::filesystem::path& pdf, const char* option) {
  const auto run = testsupport::RunProcess({"/usr/bin/pdftotext", option, pdf.string(), "-"});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return run.out;
}

// A word's box on its page as pdftotext gives it, in parts of the page's
// width and height.
struct WordBox {
  double left = -1, top = -1, right = -1, bottom = -1;
};
// The number in `attribute="..."` at or after `from`; -1 when there is none.
double AttributeAfter(const std::string& text, std::size_t from, const std::string& attribute) {
  const std::string key = attribute + "=\"";
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos) return -1;
  return std::stod(text.substr(at + key.size()));
}

WordBox FindWord(const std::string& bboxHtml, const std::string& word) {
  const std::size_t page = bboxHtml.find("<page ");
  const std::size_t end = bboxHtml.find("\">" + word + "</word>");
  if (page == std::string::npos || end == std::string::npos) return {};
  const std::size_t start = bboxHtml.rfind("<word ", end);
  if (start == std::string::npos) return {};
  const double width = AttributeAfter(bboxHtml, page, "width");
  const double height = AttributeAfter(bboxHtml, page, "height");
  if (width <= 0 || height <= 0) return {};
  return {AttributeAfter(bboxHtml, start, "xMin") / width, AttributeAfter(bboxHtml, start, "yMin") / height,
          AttributeAfter(bboxHtml, start, "xMax") / width, AttributeAfter(bboxHtml, start, "yMax") / height};
}

// GTK's print dialog is GTK's own window in GTK's own loop: it is answered
// from a GLib source. Once it shows the file printer selected, OK or Cancel;
// a dialog that never shows it is cancelled, and one that shows when none
// should is cancelled and counted.
class GtkPrintDialogAnswer {
 public:
  enum class Response { Ok, Cancel, NoneExpected };
  explicit GtkPrintDialogAnswer(Response response) : response_(response) {
    source_ = g_timeout_add(20, &GtkPrintDialogAnswer::Act, this);
  }
  ~GtkPrintDialogAnswer() {
    if (source_ != 0) g_source_remove(source_);
  }
  GtkPrintDialogAnswer(const GtkPrintDialogAnswer&) = delete;
  GtkPrintDialogAnswer& operator=(const GtkPrintDialogAnswer&) = delete;

  int dialogsSeen = 0;
  bool filePrinterShown = false;
  std::string copiesShown;

 private:
  static GtkWidget* ShownPrintDialog() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
      auto* widget = static_cast<GtkWidget*>(item->data);
      if (std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkPrintUnixDialog" && gtk_widget_get_visible(widget)) {
        found = widget;
      }
    }
    g_list_free(windows);
    return found;
  }
  static std::string SelectedPrinter(GtkWidget* dialog) {
    GObject* printer = nullptr;
    g_object_get(dialog, "selected-printer", &printer, nullptr);
    if (printer == nullptr) return {};
    gchar* name = nullptr;
    g_object_get(printer, "name", &name, nullptr);
    std::string result = name != nullptr ? name : "";
    g_free(name);
    g_object_unref(printer);
    return result;
  }
  // The text of the Copies field: the dialog's one spin button of whole
  // numbers.
  static std::string CopiesShown(GtkWidget* widget) {
    if (GTK_IS_SPIN_BUTTON(widget) && gtk_spin_button_get_digits(GTK_SPIN_BUTTON(widget)) == 0) {
      return gtk_entry_get_text(GTK_ENTRY(widget));
    }
    std::string found;
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* child = children; child != nullptr && found.empty(); child = child->next) {
        found = CopiesShown(GTK_WIDGET(child->data));
      }
      g_list_free(children);
    }
    return found;
  }
  static gboolean Act(gpointer data) {
    auto* self = static_cast<GtkPrintDialogAnswer*>(data);
    GtkWidget* dialog = ShownPrintDialog();
    if (dialog == nullptr) return G_SOURCE_CONTINUE;
    if (self->shownAt_ == std::chrono::steady_clock::time_point{}) {
      self->shownAt_ = std::chrono::steady_clock::now();
      ++self->dialogsSeen;
    }
    if (self->response_ == Response::NoneExpected) {
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      self->shownAt_ = {};
      return G_SOURCE_CONTINUE;
    }
    self->filePrinterShown = SelectedPrinter(dialog) == kFilePrinter;
    self->copiesShown = CopiesShown(dialog);
    // Printers come in as the backends find them; the recorder gives up on
    // the print after 10 s.
    const bool late = std::chrono::steady_clock::now() - self->shownAt_ > 6s;
    if (!self->filePrinterShown && !late) return G_SOURCE_CONTINUE;
    const bool ok = self->filePrinterShown && self->response_ == Response::Ok;
    gtk_dialog_response(GTK_DIALOG(dialog), ok ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
    self->source_ = 0;
    return G_SOURCE_REMOVE;
  }

  Response response_;
  std::chrono::steady_clock::time_point shownAt_{};
  guint source_ = 0;
};

class Print : public guitest::ViewFixture {
 protected:
  void TearDown() override {
    // Closed, not destroyed: closing ends its hold on the other windows.
    if (wxPreviewFrame* preview = FindPreviewFrame()) preview->Close(true);
    guitest::ProcessPendingAndIdle();
    ViewFixture::TearDown();
  }

  // The view's prints go to GTK's file printer, as a PDF at `pdf`, as if an
  // earlier print had chosen it.
  void PrintToFile(const std::filesystem::path& pdf) {
    wxPrintData& data = view->printDialogData.GetPrintData();
    data.SetPrinterName(kFilePrinter);
    data.SetPaperId(wxPAPER_A4);
    data.ConvertToNative();
    GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
    gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    g_free(uri);
  }

  // File > Print through GTK's dialog to its file printer, as a PDF at
  // `pdf`; false where GTK offers no file printer.
  bool PrintThroughTheDialog(const std::filesystem::path& pdf) {
    PrintToFile(pdf);
    dialogs.Expect(Answer::Run([](wxDialog&) {}));
    GtkPrintDialogAnswer gtkDialog(GtkPrintDialogAnswer::Response::Ok);
    EXPECT_TRUE(Command(res::ID_FILE_PRINT));
    return gtkDialog.filePrinterShown;
  }

  // The view's page drawn on a white bitmap of `size`.
  wxImage DrawnPage(const wxSize& size) const {
    wxBitmap bitmap(size);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      view->OnPrint(dc, wxRect(wxPoint(0, 0), size));
    }
    return bitmap.ConvertToImage();
  }

  // Where the title's ink ends on an A4 bitmap, in parts of its width.
  double BitmapTitleRight() const {
    const wxImage image = DrawnPage(wxSize(827, 1169));
    return PageInk(image).Right(105, 111) / kReportPageWidth;
  }

  // The PDF's text and words' boxes hold the title at its place: the
  // printer's A4 page is laid out as an A4 bitmap.
  void ExpectReportPdf(const std::filesystem::path& pdf) const {
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    EXPECT_NE(PdfText(pdf, "-layout").find(kTitle), std::string::npos);
    const std::string boxes = PdfText(pdf, "-bbox");
    const WordBox first = FindWord(boxes, "QUILLON");
    const WordBox last = FindWord(boxes, "Configuration");
    const WordBox heading = FindWord(boxes, "Custom");
    EXPECT_NEAR(first.left, 20.0 / kReportPageWidth, 0.005);
    EXPECT_NEAR(first.top, 100.0 / kReportPageHeight, 0.005);
    EXPECT_NEAR(last.right, BitmapTitleRight(), 0.01);
    EXPECT_NEAR(heading.left, 40.0 / kReportPageWidth, 0.005);
    EXPECT_NEAR(heading.top, 460.0 / kReportPageHeight, 0.005);
  }
};

// The default document with model 0x10: the fixed block, then Custom Curve at
// 460 and the sections down to Alarm 1's delay row at 802. On pages of two
// shapes the lines stand at the same parts of the page.
TEST_F(Print, PageDrawsTheLinesWhereTheyStand) {
  OpenIdle();
  ASSERT_TRUE(view->BeginPrintJob());
  ASSERT_FALSE(view->printReport.empty());
  struct Line {
    int y;
    int x;
  };
  // Tops of lines and where their text starts.
  const Line lines[] = {{100, 20}, {136, 40}, {226, 40}, {244, 60}, {352, 40},
                        {460, 40}, {478, 60}, {730, 40}, {802, 60}};
  // A4 at 100 dpi, and a squatter page.
  for (const wxSize size : {wxSize(827, 1169), wxSize(700, 700)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    const wxImage image = DrawnPage(size);
    const auto path =
        guitest::ScreenshotFolder() / ("print_page_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(image.SaveFile(path.string(), wxBITMAP_TYPE_PNG));
    const PageInk ink(image);
    const double unitX = static_cast<double>(kReportPageWidth) / size.x;
    for (const Line& line : lines) {
      SCOPED_TRACE(line.y);
      // The letters' bodies, clear of the lines above and below.
      const double left = ink.Left(line.y + 5, line.y + 11);
      EXPECT_GE(left, line.x - unitX);
      EXPECT_LE(left, line.x + 4 + unitX);
    }
    // Below the title's 16 units, between the HART rows and the first
    // section, and below the last line.
    EXPECT_TRUE(ink.Empty(118, 135));
    EXPECT_TRUE(ink.Empty(447, 457));
    EXPECT_TRUE(ink.Empty(826, 1199));
  }
}

// Courier New is not among the test fonts (nor on most desktops): the report
// falls back to DejaVu Sans Mono, whose cell is taller for its em (117 units
// per 100 where Courier New's is 113), and fits it to Courier New's cells.
// On the printer's page the title has its cell of 16 units, the headings and
// rows the 20.4 units of Courier New's character height 18 (an em of 17.4, 3 %
// under 18), each line's cell starting at its place.
TEST_F(Print, PrinterDrawsTheFallbackFaceInTheReportFacesCells) {
  OpenIdle();
  testsupport::TempDir folder;
  const auto pdf = folder.Path() / "report.pdf";
  if (!PrintThroughTheDialog(pdf)) GTEST_SKIP() << "GTK offers no file printer here";
  ASSERT_TRUE(std::filesystem::exists(pdf));

  // The embedded fonts, their subset prefixes cut.
  const auto listed = testsupport::RunProcess({"/usr/bin/pdffonts", pdf.string()});
  ASSERT_EQ(listed.exitStatus, 0) << listed.err;
  std::vector<std::string> faces;
  std::istringstream rows(listed.out.substr(listed.out.find("\n---") + 1));
  std::string row;
  std::getline(rows, row);
  while (rows >> row) {
    faces.push_back(row.substr(row.find('+') + 1));
    std::getline(rows, row);
  }
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold"})) << listed.out;

  // Courier New's cell for a character height of 18 (its ascent and descent,
  // 1705 + 615 of its 2048 units).
  constexpr double kRowCell = 18 * 2320.0 / 2048.0;
  struct Line {
    const char* firstWord;
    int y;
    int x;
    double cell;
  };
  const Line lines[] = {
      {"QUILLON", 100, 20, 16.0},  {"Printout", 190, 40, kRowCell},  {"Tag:", 262, 60, kRowCell},
      {"HART", 352, 40, kRowCell}, {"Operating", 370, 60, kRowCell}, {"Delay:", 802, 60, kRowCell},
  };
  const std::string boxes = PdfText(pdf, "-bbox");
  for (const Line& line : lines) {
    SCOPED_TRACE(line.firstWord);
    const WordBox box = FindWord(boxes, line.firstWord);
    EXPECT_NEAR(box.top * kReportPageHeight, line.y, 0.5);
    EXPECT_NEAR(box.left * kReportPageWidth, line.x, 1.0);
    EXPECT_NEAR((box.bottom - box.top) * kReportPageHeight, line.cell, 0.3);
  }
}

// The tag prints as its edit shows it, each byte a character of the module's
// code page, also when its bytes happen to be valid UTF-8: "ABÃ©" fills the
// eight columns "ABCD" fills, where "ABé" would end a column short.
TEST_F(Print, TagPrintsAsItsEditShowsIt) {
  OpenIdle();
  const auto tagRight = [this](const char* tag) {
    document.tag.fill('\0');
    std::memcpy(document.tag.data(), tag, std::strlen(tag));
    view->UpdateViewFromDocument();
    EXPECT_TRUE(view->BeginPrintJob());
    return PageInk(DrawnPage(wxSize(900, 1200))).Right(262 + 3, 262 + 13);
  };
  const double utf8Bytes = tagRight("AB\xC3\xA9");
  EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*view->FindWindow(res::IDC_TAG)).GetValue(),
            wxString::FromUTF8("AB\u00C3\u00A9"));
  EXPECT_NEAR(utf8Bytes, tagRight("ABCD"), 5.0);
}

// The time on the page is the time the command was given: the clock is read
// before the checks' boxes, however long they stay. (The zone moves by
// twelve hours while the box is up.)
TEST_F(Print, TimeIsReadBeforeTheChecksBoxes) {
  OpenIdle();
  view->hartPage->listenTimeout = 0;
  view->hartPage->UpdateData(false);
  const auto hourOf = [](std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    return utc.tm_hour;
  };
  {
    testsupport::ScopedEnv zone("TZ", "UTC0");
    tzset();
    bool moved = false;
    const guint source = g_timeout_add(
        10,
        [](gpointer data) -> gboolean {
          setenv("TZ", "UTC+12", 1);
          tzset();
          *static_cast<bool*>(data) = true;
          return G_SOURCE_REMOVE;
        },
        &moved);
    dialogs.Expect(Answer::Button(IDOK).Screenshot("print_checks_box"));
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(Command(res::ID_FILE_PRINT_PREVIEW));
    const std::time_t after = std::time(nullptr);
    if (!moved) g_source_remove(source);
    EXPECT_TRUE(moved);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    const auto time = std::find_if(view->printReport.begin(), view->printReport.end(),
                                   [](const ReportLine& line) { return line.y == 190 && line.x == 260; });
    ASSERT_NE(time, view->printReport.end());
    const int hour = std::stoi(time->text.substr(time->text.size() - 5, 2));
    EXPECT_TRUE(hour == hourOf(before) || hour == hourOf(after)) << time->text;
  }
  tzset();
}

// The preview draws its page at every zoom; the pages' values were taken,
// and validated with their one box, before the first drawing.
TEST_F(Print, PreviewValidatesOnceHoweverOftenItDraws) {
  OpenIdle();
  view->hartPage->listenTimeout = 0;
  view->hartPage->UpdateData(false);
  dialogs.Expect(Answer::Button(IDOK));
  ASSERT_TRUE(Command(res::ID_FILE_PRINT_PREVIEW));
  wxPreviewFrame* previewFrame = FindPreviewFrame();
  ASSERT_NE(previewFrame, nullptr);
  guitest::SaveScreenshot(*previewFrame, "print_preview");
  wxPrintPreviewBase* preview = previewFrame->GetControlBar()->GetPrintPreview();
  ASSERT_NE(preview, nullptr);
  for (const int zoom : {50, 100, 35, 70}) {
    preview->SetZoom(zoom);
    ASSERT_TRUE(preview->RenderPage(1));
    previewFrame->Refresh();
    previewFrame->Update();
    guitest::RunEventLoopFor(50ms);
  }
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kListenTimeoutBox);
  EXPECT_EQ(document.listenTimeout, 5u);
  // What it shows is the page: the title's ink on the canvas.
  const wxImage canvas = guitest::CaptureWindow(*preview->GetCanvas());
  ASSERT_TRUE(canvas.IsOk());
  int dark = 0;
  for (int y = 0; y < canvas.GetHeight(); ++y) {
    for (int x = 0; x < canvas.GetWidth(); ++x) dark += canvas.GetRed(x, y) < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 500);
}

// A refused entry ends the job before anything is drawn: no preview, no
// print dialog.
TEST_F(Print, RefusedEntryPreviewsAndPrintsNothing) {
  OpenIdle();
  auto& tag = dynamic_cast<wxTextCtrl&>(*view->FindWindow(res::IDC_TAG));
  tag.SetMaxLength(0);
  tag.ChangeValue("MUCH-TOO-LONG");
  for (const int command : {res::ID_FILE_PRINT_PREVIEW, res::ID_FILE_PRINT, res::ID_FILE_PRINT_DIRECT}) {
    SCOPED_TRACE(command);
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(command));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].kind, guitest::DialogKind::MessageBox);
    EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
    EXPECT_EQ(FindPreviewFrame(), nullptr);
  }
}

// While a transfer runs the pages must stay as they are: no command takes
// them, validates or prints.
TEST_F(Print, CommandsDoNothingDuringATransfer) {
  OpenIdle();
  view->hartPage->listenTimeout = 0;
  view->hartPage->UpdateData(false);
  GtkPrintDialogAnswer gtkDialog(GtkPrintDialogAnswer::Response::NoneExpected);
  view->operationState = Uploading;
  view->OnFilePrint();
  view->OnFilePrintDirect();
  view->OnFilePrintPreview();
  guitest::RunEventLoopFor(100ms);
  view->operationState = Idle;
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_EQ(gtkDialog.dialogsSeen, 0);
  EXPECT_EQ(FindPreviewFrame(), nullptr);
  EXPECT_EQ(document.listenTimeout, 5u);  // as it was: the page's 0 not taken
  EXPECT_TRUE(view->printReport.empty());
}

// File > Print through GTK's dialog to its file printer: the PDF holds the
// report, and the printer chosen stays for the next print. Cancel in the
// dialog prints nothing.
TEST_F(Print, PrintDialogPrintsToTheFilePrinterAndCancelPrintsNothing) {
  OpenIdle();
  testsupport::TempDir folder;
  const auto cancelled = folder.Path() / "cancelled.pdf";
  {
    PrintToFile(cancelled);
    // An earlier print's copies do not stay: the dialog opens with one.
    view->printDialogData.SetNoCopies(3);
    view->printDialogData.GetPrintData().SetNoCopies(3);
    // The print dialog object of wx only drives GTK's dialog: it must run
    // for real, and is done before the recorder would look for it.
    dialogs.Expect(Answer::Run([](wxDialog&) {}));
    GtkPrintDialogAnswer gtkDialog(GtkPrintDialogAnswer::Response::Cancel);
    EXPECT_TRUE(Command(res::ID_FILE_PRINT));
    if (!gtkDialog.filePrinterShown) GTEST_SKIP() << "GTK offers no file printer here";
    EXPECT_EQ(gtkDialog.dialogsSeen, 1);
    EXPECT_EQ(gtkDialog.copiesShown, "1");
    EXPECT_FALSE(std::filesystem::exists(cancelled));
  }
  const auto printed = folder.Path() / "report.pdf";
  PrintToFile(printed);
  dialogs.Clear();
  dialogs.Expect(Answer::Run([](wxDialog&) {}));
  GtkPrintDialogAnswer gtkDialog(GtkPrintDialogAnswer::Response::Ok);
  EXPECT_TRUE(Command(res::ID_FILE_PRINT));
  ASSERT_TRUE(gtkDialog.filePrinterShown);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].className, "wxGtkPrintDialog");
  ExpectReportPdf(printed);
  EXPECT_EQ(view->printDialogData.GetPrintData().GetPrinterName(), kFilePrinter);
}

// The direct print goes to the printer without GTK's dialog. (GTK's direct
// print to its file printer ends cancelled, so no file is checked here.)
TEST_F(Print, DirectPrintShowsNoDialog) {
  OpenIdle();
  // Without a dialog GTK looks the printer up in every backend, and CUPS
  // without a server never ends the look-up.
  g_object_set(gtk_settings_get_default(), "gtk-print-backends", "file", nullptr);
  testsupport::TempDir folder;
  PrintToFile(folder.Path() / "direct.pdf");
  dialogs.Expect(Answer::Run([](wxDialog&) {}));
  GtkPrintDialogAnswer gtkDialog(GtkPrintDialogAnswer::Response::NoneExpected);
  EXPECT_TRUE(Command(res::ID_FILE_PRINT_DIRECT));
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].className, "wxGtkPrintDialog");
  EXPECT_EQ(gtkDialog.dialogsSeen, 0);
}

}  // namespace
