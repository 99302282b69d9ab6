// The compiled-in templates, menu, toolbar and bitmaps, loaded and shown as
// the program shows them: every control where its template puts it, with its
// id and text, nothing clipped in the compact style, and a picture of each
// window in <build>/screenshots/.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/accelerators.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "tests/gui/control_events.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/gtk_checks.h"
#include "tests/gui/gui_environment.h"
#include "tests/gui/screenshot.h"

namespace {

using namespace res;

// Text of the control's value put in before the check, where its size is
// given by the text it shows rather than by a label.
struct ControlRow {
  // The window name in the template. FindControl looks a row up by it when `id` is 0, and every
  // row's name is compared with the loaded control's.
  const char* name;
  int id;  // 0: the template gives none
  // Tested with IsKindOf, so a subclass of the named class passes too. The same pointer is
  // compared directly to pick out edits and group boxes.
  const wxClassInfo* kind;
  const char* label;
  // Position and size relative to the template's root window. A width of -1, as for ABOUT_ICON,
  // leaves the size unchecked and only the position is compared.
  wxRect units;  // dialog units
  // Style bits the control must have. Further bits are allowed, and 0 demands nothing.
  long style = 0;
  // Set only on rows of kind kEdit, because NoControlIsClipped casts the control to wxTextCtrl
  // without a check whenever this is not null.
  const char* content = nullptr;
};

// One template and the complete list of its direct children. A control added to or removed from
// the template needs its row changed here, since the child count must match exactly.
struct Template {
  const char* name;
  const char* screenshot;
  // Chooses between LoadDialog and LoadPanel, and whether `units` measures the client area or the
  // whole window.
  bool isDialog;
  const char* title;
  wxSize units;
  std::vector<ControlRow> controls;
};

const wxClassInfo* const kGroup = wxCLASSINFO(wxStaticBox);
const wxClassInfo* const kEdit = wxCLASSINFO(wxTextCtrl);
const wxClassInfo* const kStatic = wxCLASSINFO(wxStaticText);
const wxClassInfo* const kBitmap = wxCLASSINFO(wxStaticBitmap);
const wxClassInfo* const kButton = wxCLASSINFO(wxButton);
const wxClassInfo* const kRadio = wxCLASSINFO(wxRadioButton);

constexpr long kStatusEdit = wxTE_READONLY | wxTE_CENTRE | wxTE_MULTILINE | wxTE_DONTWRAP;
constexpr long kInfoEdit = wxTE_READONLY | wxTE_MULTILINE | wxTE_DONTWRAP;
// Four lines of sample text for the edits that are 37 dialog units high. They must all fit without
// scrolling.
constexpr char kFourLines[] = "Device ID: 255\nHW Rev: 15.15\nSW Rev: 15.15.09\nProg Date: 28 Sep 2023";

// The expected layout, built on the first call and kept for the rest of the run, so references
// into it stay valid between tests. IDD_MAIN_FORM has to stay first: TagEditTakesCapitals takes it
// with front().
const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = {
      {"IDD_MAIN_FORM", "form_101", false, "", {490, 329},
       {
           {"GROUP_PROGRAM_STATUS", 0, kGroup, "Program Status", {7, 21, 107, 32}},
           {"IDC_SHEET_PLACE", IDC_SHEET_PLACE, wxCLASSINFO(wxNotebook), "", {120, 21, 363, 283}},
           {"IDC_PROGRAM_STATUS", IDC_PROGRAM_STATUS, kEdit, "", {13, 36, 96, 12}, kStatusEdit,
            "Monitoring Variables"},
           {"GROUP_TEP_DEVICE_STATUS", 0, kGroup, "TEP Device Status", {7, 142, 107, 49}},
           {"IDC_TEP_STATUS", IDC_TEP_STATUS, kEdit, "", {13, 152, 96, 37}, kStatusEdit, kFourLines},
           {"GROUP_COMMUNICATIONS_STATUS", 0, kGroup, "Communications Status", {7, 275, 108, 28}},
           {"IDC_COMMS_STATUS", IDC_COMMS_STATUS, kEdit, "", {13, 285, 79, 12}, kStatusEdit, "Communication Idle"},
           {"IDC_LED_DARK_GREEN", IDC_LED_DARK_GREEN, kBitmap, "", {97, 286, 11, 10}},
           {"IDC_LED_BRIGHT_GREEN", IDC_LED_BRIGHT_GREEN, kBitmap, "", {97, 286, 11, 10}},
           {"IDC_LED_RED", IDC_LED_RED, kBitmap, "", {97, 286, 11, 10}},
           {"IDC_LED_YELLOW", IDC_LED_YELLOW, kBitmap, "", {97, 286, 11, 10}},
           {"GROUP_TEP_DISPLAYED_DATA", 0, kGroup, "TEP Displayed Data", {7, 195, 107, 49}},
           {"IDC_DISPLAYED_DATA", IDC_DISPLAYED_DATA, kEdit, "", {13, 205, 96, 37}, kInfoEdit, kFourLines},
           {"GROUP_PROGRESS", 0, kGroup, "Progress", {7, 246, 108, 28}},
           {"IDC_PROGRESS", IDC_PROGRESS, wxCLASSINFO(wxGauge), "", {11, 257, 101, 11}},
           {"GROUP_TEP_DEVICE_INFO", 0, kGroup, "TEP Device Info", {7, 56, 108, 51}},
           {"IDC_TEP_INFO", IDC_TEP_INFO, kEdit, "", {13, 66, 96, 37}, kInfoEdit, kFourLines},
           {"GROUP_TEP_TAG", 0, kGroup, "TEP Tag", {7, 108, 108, 31}},
           {"IDC_TAG", IDC_TAG, kEdit, "", {13, 119, 96, 15}, 0, "WWWWWWWW"},
           {"BANNER", 0, kBitmap, "", {0, 0, 733, 19}},
       }},
      {"IDD_ABOUT", "dialog_100_about", true, "About TEP Configuration", {235, 160},
       {
           {"ABOUT_ICON", 0, kBitmap, "", {11, 17, -1, -1}},
           {"ABOUT_TITLE", 0, kStatic, "TEP Configuration", {40, 10, 119, 8}},
           {"IDC_VERSION", IDC_VERSION, kStatic, "Version", {40, 21, 119, 8}},
           {"ABOUT_NOTICE", 0, kStatic, "Copyright (C) Quillon Industries", {40, 32, 119, 8}},
           {"ABOUT_DATA_NOTICE", 0, kEdit, "", {7, 48, 221, 105}, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP},
           {"wxID_OK", wxID_OK, kButton, "OK", {178, 7, 50, 14}},
       }},
      {"IDD_COM_PORT", "dialog_162_com_port", true, "COM Port Selection", {164, 66},
       {
           {"wxID_OK", wxID_OK, kButton, "OK", {107, 45, 50, 14}},
           {"PORT_LABEL", 0, kStatic, "COM Port", {19, 20, 38, 10}},
           {"IDC_PORT", IDC_PORT, kEdit, "", {59, 19, 31, 13}, 0, "255"},
           {"IDC_PORT_SPIN", IDC_PORT_SPIN, wxCLASSINFO(wxSpinButton), "", {94, 17, 10, 18},
            wxSP_VERTICAL | wxSP_ARROW_KEYS},
       }},
      {"IDD_SELECT_MODEL", "dialog_161_select_model", true, "Select TEP Model", {223, 122},
       {
           {"wxID_OK", wxID_OK, kButton, "OK", {54, 99, 50, 14}},
           {"wxID_CANCEL", wxID_CANCEL, kButton, "Cancel", {114, 99, 50, 14}},
           {"IDC_TWO_ANALOG_OUTPUTS", IDC_TWO_ANALOG_OUTPUTS, kRadio, "2 Analog Outputs", {23, 22, 71, 10}, wxRB_GROUP},
           {"IDC_THREE_ANALOG_OUTPUTS", IDC_THREE_ANALOG_OUTPUTS, kRadio, "3 Analog Outputs", {23, 35, 71, 10}},
           {"IDC_MODBUS", IDC_MODBUS, kRadio, "Modbus", {107, 22, 41, 10}},
           {"IDC_MODBUS_ONE_ANALOG_OUTPUT", IDC_MODBUS_ONE_ANALOG_OUTPUT, kRadio, "Modbus + 1 Analog Output",
            {107, 34, 101, 10}},
           {"IDC_ONE_DPDT_RELAY", IDC_ONE_DPDT_RELAY, kRadio, "1 DPDT Relay", {24, 64, 62, 10}, wxRB_GROUP},
           {"IDC_NO_RELAYS", IDC_NO_RELAYS, kRadio, "None", {24, 77, 66, 9}},
           {"IDC_TWO_SPDT_RELAYS", IDC_TWO_SPDT_RELAYS, kRadio, "2 SPDT Relays", {107, 64, 65, 10}},
           {"GROUP_OPTIONS", 0, kGroup, "Options", {10, 53, 203, 38}},
           {"GROUP_OUTPUT", 0, kGroup, "Output", {9, 6, 204, 43}},
       }},
      {"IDD_MAKER", "dialog_140_maker", true, "Quillon Industries", {225, 159},
       {
           {"MAKER_PICTURE", 0, kBitmap, "", {0, 0, 225, 160}},
           {"wxID_OK", wxID_OK, kButton, "OK", {181, 141, 40, 16}},
       }},
  };
  return templates;
}

class ResourcesTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. Without a GUI it returns before touching any
  // resource, and SetUp then skips each test by itself.
  static void SetUpTestSuite() {
    if (!guitest::GuiRunning()) return;
    InitProgramResources();
    ApplyCompactControlStyle();
  }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests may create windows without
    // asking again.
    if (!guitest::GuiRunning()) GTEST_SKIP() << "no GUI";
  }

  // The template as the program shows it: a dialog on its own, the form in a
  // frame. Destroyed with the returned holder.
  struct Shown {
    // Not owned. For a dialog it is the same window as `topLevel`; for the form it is the panel
    // inside the frame, destroyed along with it. Null means the template did not load.
    wxWindow* root = nullptr;
    // Top-level windows are released through Destroy rather than delete, as wxWidgets may still
    // have events pending for them. The deleter is not called while the pointer is null.
    std::unique_ptr<wxWindow, void (*)(wxWindow*)> topLevel{nullptr, [](wxWindow* w) { w->Destroy(); }};
  };

  // Loads a template and shows it. A failed load is reported as a null `root`, which callers must
  // check before they use the result.
  static Shown Show(const Template& t) {
    Shown shown;
    if (t.isDialog) {
      wxDialog* dialog = wxXmlResource::Get()->LoadDialog(nullptr, t.name);
      shown.root = dialog;
      shown.topLevel.reset(dialog);
    } else {
      auto* frame = new wxFrame(nullptr, wxID_ANY, "form");
      // The holder takes the frame before the panel is loaded, so the frame is destroyed even if
      // the load fails.
      shown.topLevel.reset(frame);
      shown.root = wxXmlResource::Get()->LoadPanel(frame, t.name);
      // A frame stretches its only child over its client area. Giving the frame the panel's size
      // first keeps the form at its template size when it is shown.
      if (shown.root != nullptr) frame->SetClientSize(shown.root->GetSize());
    }
    if (shown.root != nullptr) shown.topLevel->Show();
    return shown;
  }

  // Rows without an id of their own can only be found by name. The result is null when the root
  // holds no such window.
  static wxWindow* FindControl(wxWindow& root, const ControlRow& row) {
    return row.id != 0 ? root.FindWindow(row.id) : root.FindWindow(row.name);
  }
};

TEST_F(ResourcesTest, XrcNamesHaveTheProgramsIds) {
  for (const ResourceName& row : kResourceNames) {
    // GetXRCID makes up a new id for a name it does not know, so a missing registration appears
    // here as a wrong number and not as an error. The name is passed with its length, so it needs
    // no terminator.
    EXPECT_EQ(wxXmlResource::GetXRCID(wxString(row.name.data(), row.name.size())), row.id) << row.name;
  }
}

// Each control where its template puts it, with its id, kind, text and style,
// and nothing in the template that the table does not name.
TEST_F(ResourcesTest, TemplatesHoldTheirControlsAtTheirRectangles) {
  for (const Template& t : Templates()) {
    SCOPED_TRACE(t.name);
    Shown shown = Show(t);
    ASSERT_NE(shown.root, nullptr);
    wxWindow& root = *shown.root;
    // A dialog's template size excludes the title bar and borders, while the form is a plain panel
    // whose full size counts.
    const wxSize clientSize = t.isDialog ? root.GetClientSize() : root.GetSize();
    // Dialog units depend on the window's font: a quarter of the character width across, an eighth
    // of its height down. With 8 by 16 pixel characters, 490 by 329 units would be 980 by 658
    // pixels. Converting through the root keeps the check independent of the font in use.
    EXPECT_EQ(clientSize, root.ConvertDialogToPixels(t.units));
    if (t.isDialog) {
      EXPECT_EQ(static_cast<wxDialog&>(root).GetTitle(), t.title);
    }
    // Counts direct children only. Group boxes are siblings of the controls drawn inside them, so
    // IDD_COM_PORT, for example, must have exactly four children.
    EXPECT_EQ(root.GetChildren().size(), t.controls.size());

    for (const ControlRow& row : t.controls) {
      SCOPED_TRACE(row.name);
      wxWindow* control = FindControl(root, row);
      // A failed assertion leaves the whole test, not just this row; `shown` still destroys the
      // window on the way out.
      ASSERT_NE(control, nullptr);
      // Adds something for rows found by id, where the lookup says nothing about the name.
      EXPECT_EQ(control->GetName(), row.name);
      EXPECT_TRUE(control->IsKindOf(row.kind)) << control->GetClassInfo()->GetClassName();
      // What an edit shows is its value, not a label, so the label column is not compared for
      // edits.
      if (row.kind != kEdit) {
        EXPECT_EQ(control->GetLabel(), row.label);
      }
      EXPECT_EQ(control->GetPosition(), root.ConvertDialogToPixels(row.units.GetPosition()));
      if (row.units.width > 0) {
        EXPECT_EQ(control->GetSize(), root.ConvertDialogToPixels(row.units.GetSize()));
      }
      EXPECT_EQ(control->GetWindowStyleFlag() & row.style, row.style);
      // The sheet placeholder is the one control that starts hidden. The four LED bitmaps share
      // one rectangle and all count as shown here.
      EXPECT_EQ(control->IsShown(), row.id != IDC_SHEET_PLACE);
    }
    if (t.isDialog) {
      // OK is the default button: Enter closes with it.
      auto* ok = dynamic_cast<wxButton*>(root.FindWindow(wxID_OK));
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(static_cast<wxDialog&>(root).GetDefaultItem(), ok);
    }
  }
}

// In the compact style every control gets at least the room it asks for, and
// a status edit shows its lines without scrolling. One picture per template.
TEST_F(ResourcesTest, NoControlIsClipped) {
  for (const Template& t : Templates()) {
    SCOPED_TRACE(t.name);
    // Created before the window, so that warnings raised while loading and showing it are
    // collected as well.
    guitest::GtkWarnings warnings;
    Shown shown = Show(t);
    ASSERT_NE(shown.root, nullptr);
    for (const ControlRow& row : t.controls) {
      if (row.content == nullptr) continue;
      // ChangeValue sets the text without sending a text event, so no handler reacts to the
      // sample.
      static_cast<wxTextCtrl*>(FindControl(*shown.root, row))->ChangeValue(row.content);
    }
    // Comes after the sample texts are in, so that what is measured and photographed below already
    // shows them.
    ASSERT_TRUE(guitest::WaitUntilDrawn(*shown.topLevel));

    for (const ControlRow& row : t.controls) {
      SCOPED_TRACE(row.name);
      wxWindow* control = FindControl(*shown.root, row);
      ASSERT_NE(control, nullptr);
      // Group boxes and the hidden sheet placeholder are left out of the measurement.
      if (row.kind == kGroup || row.id == IDC_SHEET_PLACE) continue;
      // Clipping answers with a description of what does not fit, and an empty one means the
      // control has room enough.
      EXPECT_EQ(guitest::Clipping(*control, guitest::LabelText::OneLine), "")
          << "showing \"" << (row.content != nullptr ? row.content : "") << "\"";
    }
    EXPECT_FALSE(guitest::SaveScreenshot(*shown.topLevel, t.screenshot).empty());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(warnings.messages().empty()) << warnings.messages().front();
  }
}

TEST_F(ResourcesTest, TagEditTakesCapitals) {
  const Template& form = Templates().front();
  Shown shown = Show(form);
  ASSERT_NE(shown.root, nullptr);
  auto* tag = dynamic_cast<wxTextCtrl*>(shown.root->FindWindow(IDC_TAG));
  ASSERT_NE(tag, nullptr);
  // Sent as typing rather than set as a value, so the edit's own input handling does the
  // conversion. Letters change case; the hyphen and the digits come through as they are.
  guitest::Type(*tag, "pt-101a");
  EXPECT_EQ(tag->GetValue(), "PT-101A");
}

TEST_F(ResourcesTest, PicturesFillTheirRectangles) {
  for (const auto& [templateName, picture] : {std::pair{"IDD_MAIN_FORM", "BANNER"}, {"IDD_MAKER", "MAKER_PICTURE"}}) {
    SCOPED_TRACE(picture);
    const auto& templates = Templates();
    // The names are C strings, so one side is turned into std::string to compare characters
    // instead of addresses.
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [&](const Template& t) { return std::string(t.name) == templateName; });
    ASSERT_NE(found, templates.end());
    Shown shown = Show(*found);
    ASSERT_NE(shown.root, nullptr);
    auto* control = dynamic_cast<wxStaticBitmap*>(shown.root->FindWindow(picture));
    ASSERT_NE(control, nullptr);
    // The control's bitmap must have been scaled to the rectangle. With 8 by 16 pixel characters
    // the maker picture's 225 by 160 units would be 450 by 320 pixels, while the stored picture is
    // 337 by 260.
    EXPECT_EQ(control->GetBitmap().GetSize(), control->GetSize());
  }
  EXPECT_EQ(LoadProgramBitmap(IDB_MAKER).GetSize(), wxSize(337, 260));
  // A control id has no picture behind it, and the loader answers with an invalid bitmap.
  EXPECT_FALSE(LoadProgramBitmap(IDC_TAG).IsOk());
}

// The LEDs as the indicator draws them: masked by the colour of pixel (0, 0),
// over whatever lies below.
TEST_F(ResourcesTest, LedCornersAreTransparentAndTheLedIsNot) {
  struct Led {
    int id;
    wxColour fill;
  };
  const wxColour grey(192, 192, 192);
  // Magenta is neither the grey surround, the black outline nor any LED's fill, so a pixel of this
  // colour can only be background showing through.
  const wxColour below(255, 0, 255);
  for (const Led& led : {Led{IDB_LED_DARK_GREEN, {0, 128, 0}}, Led{IDB_LED_BRIGHT_GREEN, {0, 255, 0}},
                         Led{IDB_LED_RED, {255, 0, 0}}, Led{IDB_LED_YELLOW, {255, 255, 0}}}) {
    SCOPED_TRACE(led.id);
    wxBitmap bitmap = LoadProgramBitmap(led.id);
    ASSERT_TRUE(bitmap.IsOk());
    ASSERT_EQ(bitmap.GetSize(), wxSize(16, 16));
    const wxImage drawn = bitmap.ConvertToImage();
    // Read before the mask is set, from the picture as loaded.
    const wxColour transparent(drawn.GetRed(0, 0), drawn.GetGreen(0, 0), drawn.GetBlue(0, 0));
    EXPECT_EQ(transparent, grey);
    // The bitmap takes ownership of the mask, so it must not be deleted here.
    bitmap.SetMask(new wxMask(bitmap, transparent));

    wxBitmap canvas(16, 16, 24);
    {
      // The inner block ends the DC's life before the canvas is read; a bitmap should not be
      // converted while it is still selected into a memory DC.
      wxMemoryDC dc(canvas);
      dc.SetBackground(wxBrush(below));
      dc.Clear();
      // The last argument turns the mask on. Without it the grey corners would be painted too.
      dc.DrawBitmap(bitmap, 0, 0, true);
    }
    const wxImage out = canvas.ConvertToImage();
    const auto at = [&](int x, int y) { return wxColour(out.GetRed(x, y), out.GetGreen(x, y), out.GetBlue(x, y)); };
    for (const wxPoint corner : {wxPoint(0, 0), wxPoint(15, 0), wxPoint(0, 15), wxPoint(15, 15)}) {
      EXPECT_EQ(at(corner.x, corner.y), below);
    }
    EXPECT_EQ(at(8, 8), led.fill);
    // The middle of the top edge belongs to the LED's black outline, so the mask must leave it in
    // place.
    EXPECT_EQ(at(8, 0), *wxBLACK);
    int leftGrey = 0;
    int shown = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Each comparison adds 1 when true. Any grey pixel in the whole square counts, not only
        // those in the corners.
        leftGrey += at(x, y) == grey;
        shown += at(x, y) != below;
      }
    }
    EXPECT_EQ(leftGrey, 0) << "grey left around the LED";
    // At least 151 of the 256 pixels must differ from the background, which catches a mask that
    // hides too much.
    EXPECT_GT(shown, 150) << "most of the square is LED";
  }
}

TEST_F(ResourcesTest, ApplicationIconComesInThreeSizes) {
  const wxIconBundle icons = LoadApplicationIcons();
  ASSERT_EQ(icons.GetIconCount(), 3u);
  for (const int size : {16, 32, 48}) {
    // FALLBACK_NONE stops the bundle from offering another size in place of a missing one, so each
    // size has to be present itself.
    EXPECT_EQ(icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE).GetWidth(), size);
  }
}

struct MenuRow {
  // 0 marks a separator, for which neither label nor checkable is compared.
  int id;
  const char* label;
  bool checkable = false;
};

struct PopupRow {
  const char* title;
  std::vector<MenuRow> items;  // id 0: a separator
};

TEST_F(ResourcesTest, MenuHoldsTheCommandsInOrder) {
  const std::vector<PopupRow> expected = {
      {"&File",
       {{ID_FILE_NEW, "&New\tCtrl+N"},
        {ID_FILE_OPEN, "&Open...\tCtrl+O"},
        {ID_FILE_SAVE, "&Save\tCtrl+S"},
        {ID_FILE_SAVE_AS, "Save &As..."},
        {0, ""},
        {ID_FILE_PRINT, "&Print...\tCtrl+P"},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
        {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
        {0, ""},
        {ID_FILE_MRU_FILE1, "Recent File"},
        {0, ""},
        {ID_APP_EXIT, "E&xit"}}},
      {"&View", {{ID_VIEW_TOOLBAR, "&Toolbar", true}, {ID_VIEW_STATUS_BAR, "&Status Bar", true}}},
      {"&Transfer", {{ID_TRANSFER_UPLOAD, "&Upload"}, {ID_TRANSFER_DOWNLOAD, "&Download"}}},
      {"&Communications",
       {{ID_COM_PORT_1, "COM &1", true},
        {ID_COM_PORT_2, "COM &2", true},
        {ID_COM_PORT_3, "COM &3", true},
        {ID_COM_PORT_4, "COM &4", true},
        {ID_COM_PORT_SPECIFY, "COM &X", true}}},
      {"&Monitoring", {{ID_MONITORING_MONITOR, "&Monitor"}, {ID_MONITORING_STOP, "&Stop"}}},
      {"&Help",
       {{ID_QUILLON_INDUSTRIES, "&Quillon Industries"},
        {0, ""},
        {ID_TEP_MANUAL, "&TEP Manual"},
        {0, ""},
        {ID_APP_ABOUT, "&About TEP Configuration..."}}},
  };
  // No frame takes this menu bar, so the test owns and deletes it.
  std::unique_ptr<wxMenuBar> menuBar(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME_MENU"));
  ASSERT_NE(menuBar, nullptr);
  ASSERT_EQ(menuBar->GetMenuCount(), expected.size());
  for (size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE(expected[p].title);
    // GetMenuLabel keeps the ampersand, so the mnemonic letter is checked along with the title.
    EXPECT_EQ(menuBar->GetMenuLabel(p), expected[p].title);
    const wxMenuItemList& items = menuBar->GetMenu(p)->GetMenuItems();
    // Must stop the test on a mismatch, because the loop below indexes the expected rows by the
    // position of the real items.
    ASSERT_EQ(items.size(), expected[p].items.size());
    size_t i = 0;
    for (const wxMenuItem* item : items) {
      // Advances for separators too, as it comes before the `continue`; otherwise the rows would
      // fall out of step after the first separator.
      const MenuRow& row = expected[p].items[i++];
      SCOPED_TRACE(row.label);
      EXPECT_EQ(item->IsSeparator(), row.id == 0);
      if (row.id == 0) continue;
      EXPECT_EQ(item->GetId(), row.id);
      // The full label includes the mnemonic and the key after the tab, as in "&New\tCtrl+N".
      EXPECT_EQ(item->GetItemLabel(), row.label);
      EXPECT_EQ(item->IsCheckable(), row.checkable);
    }
  }
}

// A key named in a menu item is the accelerator table's key for that item's
// command.
TEST_F(ResourcesTest, MenuKeysAreTheAcceleratorTablesKeys) {
  std::unique_ptr<wxMenuBar> menuBar(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME_MENU"));
  ASSERT_NE(menuBar, nullptr);
  int named = 0;
  for (size_t p = 0; p < menuBar->GetMenuCount(); ++p) {
    for (const wxMenuItem* item : menuBar->GetMenu(p)->GetMenuItems()) {
      // GetAccel returns a new object that the caller must delete, or null for an item that names
      // no key.
      std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
      if (key == nullptr) continue;
      ++named;
      // Command, modifiers and key code must all agree in one entry. The check goes one way: the
      // table may hold keys that no menu item mentions.
      const bool inTable = std::any_of(kMainFrameAccelerators.begin(), kMainFrameAccelerators.end(),
                                       [&](const AcceleratorKey& a) {
                                         return a.command == item->GetId() && a.flags == key->GetFlags() &&
                                                a.keyCode == key->GetKeyCode();
                                       });
      EXPECT_TRUE(inTable) << item->GetItemLabel();
    }
  }
  // New, Open, Save and Print. The count keeps the test from passing with nothing compared if the
  // labels lost their keys.
  EXPECT_EQ(named, 4);
  EXPECT_TRUE(MakeMainFrameAcceleratorTable().IsOk());
}

// The toolbar in its order, with stock pictures, and the string table's
// prompts as tooltip and fly-by help.
TEST_F(ResourcesTest, ToolbarShowsTheCommandsWithTheirPrompts) {
  // 0 stands for a separator, which counts as a tool in the toolbar, so the expected count is 12.
  const std::vector<int> order = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0,          ID_FILE_PRINT,      0,
                                  ID_UPLOAD,   ID_DOWNLOAD,  ID_MONITOR,   ID_STOP_MONITORING, 0, ID_TEP_MANUAL};
  auto* frame = new wxFrame(nullptr, wxID_ANY, "TEP Configuration");
  std::unique_ptr<wxWindow, void (*)(wxWindow*)> holder(frame, [](wxWindow* w) { w->Destroy(); });
  wxToolBar* toolBar = wxXmlResource::Get()->LoadToolBar(frame, "IDR_MAINFRAME_TOOLBAR");
  ASSERT_NE(toolBar, nullptr);
  // Loading with a frame as parent also installs the toolbar in that frame, which then owns it.
  EXPECT_EQ(frame->GetToolBar(), toolBar);
  ASSERT_EQ(toolBar->GetToolsCount(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(tool->IsSeparator(), order[i] == 0);
    if (order[i] == 0) continue;
    EXPECT_EQ(tool->GetId(), order[i]);
    EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    // Without this, a command missing from the string table would pass the comparison below as
    // empty against empty.
    EXPECT_FALSE(Tooltip(order[i]).empty());
    EXPECT_EQ(tool->GetShortHelp(), wxString::FromUTF8(Tooltip(order[i]).data(), Tooltip(order[i]).size()));
    EXPECT_EQ(tool->GetLongHelp(),
              wxString::FromUTF8(StatusBarPrompt(order[i]).data(), StatusBarPrompt(order[i]).size()));
  }
}

TEST_F(ResourcesTest, StringTableSplitsPromptsAtTheLineBreak) {
  // The first part of the entry is the status-bar prompt and the part after the line break is the
  // tooltip.
  EXPECT_EQ(StatusBarPrompt(ID_FILE_SAVE_AS), "Save the current configuration with a new name");
  EXPECT_EQ(Tooltip(ID_FILE_SAVE_AS), "Save As");
  // A status-bar text alone, and a command without a prompt.
  EXPECT_EQ(StatusBarPrompt(ID_DEFAULT_CALIBRATION), "Forces TEP to take the default calibration");
  // An entry without a line break is all prompt, so its tooltip is empty.
  EXPECT_EQ(Tooltip(ID_DEFAULT_CALIBRATION), "");
  // An id without an entry yields an empty string, not an error.
  EXPECT_EQ(LoadProgramString(ID_TRANSFER_UPLOAD), "");
  EXPECT_EQ(StatusBarPrompt(ID_TRANSFER_UPLOAD), "");
  // The idle message is a single space, which differs from a missing entry.
  EXPECT_EQ(LoadProgramString(IDS_IDLE_MESSAGE), " ");
  // Both ends of the range are included, so each recent-file slot needs its own entry.
  for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id) {
    EXPECT_EQ(LoadProgramString(id), "Open this configuration") << id;
  }
}

// The whole main window: menu, toolbar, the form and the status bar's panes.
TEST_F(ResourcesTest, MainWindowPicture) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Untitled - TEP Configuration");
  std::unique_ptr<wxWindow, void (*)(wxWindow*)> holder(frame, [](wxWindow* w) { w->Destroy(); });
  frame->SetIcons(LoadApplicationIcons());
  // The frame owns the menu bar from here on, so unlike in the menu tests no holder is needed.
  frame->SetMenuBar(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME_MENU"));
  ASSERT_NE(wxXmlResource::Get()->LoadToolBar(frame, "IDR_MAINFRAME_TOOLBAR"), nullptr);
  frame->CreateStatusBar(4);
  // Wide enough for "SCRL" in the frame's font, plus 16 pixels.
  const int paneWidth = frame->GetTextExtent("SCRL").x + 16;
  // -1 lets the first pane take whatever width the three fixed ones leave. The array needs one
  // entry for each of the four panes.
  const int widths[] = {-1, paneWidth, paneWidth, paneWidth};
  frame->SetStatusWidths(4, widths);
  frame->SetStatusText("Upload Configuration", 0);
  wxPanel* form = wxXmlResource::Get()->LoadPanel(frame, "IDD_MAIN_FORM");
  ASSERT_NE(form, nullptr);
  // Done after the menu, toolbar and status bar are in place, so the frame grows to fit them
  // around a form of full size.
  frame->SetClientSize(form->GetSize());
  frame->Show();
  EXPECT_FALSE(guitest::SaveScreenshot(*frame, "main_window").empty());
}

}  // namespace
