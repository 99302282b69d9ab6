// The configuration pages and the dialogs they open, loaded from their
// compiled-in templates and shown as the program shows them: every control
// where its template puts it, with its id, kind, text, style, state and list,
// nothing clipped in the compact style, and a picture of each in
// <build>/screenshots/. Then the Custom Curve page's float grid.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/float_grid.h"
#include "platform/ui/message_box.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/gtk_checks.h"
#include "tests/gui/gui_environment.h"
#include "tests/gui/screenshot.h"

namespace {

using namespace res;

// Bit flags, so a row can combine them: kDisabled | kUpper is 10 and both tests of it hold. A
// state of 0 makes claims as well: the control must then be visible and enabled, must not be the
// dialog's default item, and an editable edit must leave typed letters as they are.
enum ControlState : unsigned {
  kHidden = 1,
  kDisabled = 2,
  kDefault = 4,  // the dialog's default push button
  kUpper = 8,    // an edit that turns letters into capitals
};

// One expected control, filled in as an aggregate, so the order of the members is the order of the
// values in the tables below. Names, labels and items are pointers to string literals, which live
// as long as the program; a pointer to a temporary string would dangle.
struct ControlRow {
  const char* name;
  // Numbers are unique within a template but not across templates: 1022 is a delay edit on the
  // Alarms page, a scaling edit on the Scaling page and the model number in the device identity
  // dialog. A lookup by id therefore has to start from the right template's window.
  int id;  // the template's number; 0: the template gives none
  // Compared by address in StyleMask and with IsKindOf in the test, so it has to be one of the
  // kXxx constants below.
  const wxClassInfo* kind;
  // The text as wx stores it, with a literal ampersand doubled as in "Range && Limits". For an
  // edit it stays empty and is not compared; the test checks the edit's value instead.
  const char* label;
  wxRect units;  // dialog units
  // Compared for equality after the control's flags are cut down to StyleMask of its kind. Leaving
  // out a bit the template sets fails just as much as naming one it does not set, and a bit
  // outside the mask must not be written here, since it could never match.
  long style;
  // ControlState bits joined with |.
  unsigned state;
  // The default lets rows without a list leave the member out. A choice has to name its items,
  // because the test takes an empty vector to mean that the control is no wxChoice.
  std::vector<const char*> items = {};  // a list's items, in order
};

// One page or dialog with everything expected of it. The tests walk the whole list of these, so a
// new template gets the layout, id, capitals and clipping checks by being described once and added
// to Templates().
struct Template {
  // The resource name that LoadDialog or LoadPanel is given, and also the name that resource_ids.h
  // must return for the number in id.
  const char* name;
  // Used twice: as the window id of the loaded root and as the templateId that picks this
  // template's rows out of kResourceNames.
  int id;
  const char* screenshot;
  // Decides how Show loads the template, and whether the caption and the default button are
  // checked. A page has neither: it is loaded as a panel into a notebook.
  bool isDialog;
  const char* title;  // a dialog's caption, a page's tab
  // The client area in dialog units. It is converted with the loaded window itself, since the size
  // of a dialog unit depends on that window's font.
  wxSize units;
  std::vector<ControlRow> controls;
};

// The wx run-time class records, as short names for the tables. There is one such record per
// class, so comparing pointers is enough to tell kinds apart.
const wxClassInfo* const kButton = wxCLASSINFO(wxButton);
const wxClassInfo* const kRadio = wxCLASSINFO(wxRadioButton);
const wxClassInfo* const kCheck = wxCLASSINFO(wxCheckBox);
const wxClassInfo* const kEdit = wxCLASSINFO(wxTextCtrl);
const wxClassInfo* const kStatic = wxCLASSINFO(wxStaticText);
const wxClassInfo* const kGroup = wxCLASSINFO(wxStaticBox);
const wxClassInfo* const kChoice = wxCLASSINFO(wxChoice);
const wxClassInfo* const kSpin = wxCLASSINFO(wxSpinButton);
const wxClassInfo* const kGrid = wxCLASSINFO(CQIIFloatGrid);

// Shared by the source lists of both alarms and of the three analog outputs. The test compares the
// entries in order, so changing an entry here changes what is expected of five lists on two pages.
const std::vector<const char*> kSources = {
    "PV", "SV", "TV", "QV", "Scaled PV", "Scaled SV", "Scaled TV", "Scaled QV", "Custom Curve Variable"};
// The nine entries of kSources in the same order, followed by three output currents and the loop
// current. Both display source lists on the Display page use it, the disabled one too.
const std::vector<const char*> kDisplaySources = {"PV",
                                                  "SV",
                                                  "TV",
                                                  "QV",
                                                  "Scaled PV",
                                                  "Scaled SV",
                                                  "Scaled TV",
                                                  "Scaled QV",
                                                  "Custom Curve Variable",
                                                  "Output 1 Current",
                                                  "Output 2 Current",
                                                  "Output 3 Current",
                                                  "HART Loop Current"};

// Page 130, the HART tab
Template PageHart() {
  // Positions count from the page's corner, not from the group box drawn around a control, because
  // the boxes are siblings of the controls they frame. The Mode box starts at 16 and is 61 high,
  // so it ends at 77, and the four mode buttons at 28 to 64 lie inside it. wxRB_GROUP marks where
  // a set of radio buttons starts: Normal Mode heads the four modes, and Primary begins a second
  // set, so choosing a master leaves the mode alone.
  return {
      "IDD_PAGE_HART",
      IDD_PAGE_HART,
      "page_130_hart",
      false,
      "HART",
      {347, 262},
      {
          {"IDC_MONITOR_HART", 1062, kButton, "Monitor HART", {148, 224, 52, 15}, 0, kHidden},
          {"IDC_HART_QUICK_READ", 1074, kButton, "Quick Read", {62, 234, 45, 15}, 0, 0},
          {"IDC_HART_QUICK_SET", 1047, kButton, "Quick Set", {14, 234, 43, 15}, 0, 0},
          {"IDC_NORMAL_MODE", 1287, kRadio, "Normal Mode", {16, 28, 80, 10}, wxRB_GROUP, 0},
          {"IDC_BURST_MODE", 1288, kRadio, "Burst Mode", {16, 40, 76, 10}, 0, 0},
          {"IDC_LISTEN_PASSIVE", 1289, kRadio, "Listen (Passive)", {16, 52, 80, 10}, 0, 0},
          {"IDC_LISTEN_SPECIFIED_SLAVE", 1290, kRadio, "Listen (Specified Slave)", {16, 64, 91, 9}, 0, 0},
          {"IDC_HART_ADDRESS", 1018, kEdit, "", {84, 83, 22, 14}, 0, 0},
          {"IDC_HART_RETRIES", 1025, kEdit, "", {84, 102, 22, 14}, 0, 0},
          {"IDC_LISTEN_TIMEOUT", 1298, kEdit, "", {83, 121, 22, 14}, 0, 0},
          {"IDC_SET_SLAVE_ADDRESS", 1296, kButton, "Set Slave Address", {25, 142, 69, 13}, 0, 0},
          {"IDC_PRIMARY_MASTER", 1066, kRadio, "Primary", {16, 175, 38, 10}, wxRB_GROUP, 0},
          {"IDC_SECONDARY_MASTER", 1067, kRadio, "Secondary", {55, 175, 49, 10}, 0, 0},
          {"IDC_AUTO_CLEAR_STATUS", 1237, kCheck, "Auto Clear Status Bit", {16, 210, 81, 10}, 0, 0},
          {"GROUP_COMMUNICATIONS_SETTINGS", 0, kGroup, "Communications Settings", {7, 7, 106, 249}, 0, 0},
          {"IDC_HART_ADDRESS_LABEL", 1299, kStatic, "HART Address (0-63)", {13, 86, 70, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_MASTER_MODE_GROUP", 1187, kGroup, "Master Mode", {10, 163, 99, 27}, 0, 0},
          {"IDC_HART_RETRIES_LABEL", 1235, kStatic, "Number of Retries", {13, 105, 63, 10}, wxST_NO_AUTORESIZE, 0},
          {"GROUP_HART_DEVICE_STATUS", 0, kGroup, "HART Device Status", {117, 112, 112, 86}, 0, 0},
          {"IDC_HART_DEVICE_STATUS",
           1056,
           kEdit,
           "",
           {122, 137, 103, 57},
           wxTE_READONLY | wxTE_MULTILINE | wxTE_DONTWRAP,
           0},
          {"IDC_HART_RESPONSE_CODE", 1057, kEdit, "", {191, 122, 16, 12}, wxTE_READONLY, kHidden},
          {"IDC_HART_DEVICE_STATUS_HEX", 1058, kEdit, "", {209, 122, 16, 12}, wxTE_READONLY, 0},
          {"IDC_HART_PV", 1054, kEdit, "", {240, 30, 97, 14}, wxTE_READONLY, 0},
          {"LABEL_PRIMARY_VARIABLE", 0, kStatic, "Primary Variable", {240, 20, 97, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_HART_SV", 1055, kEdit, "", {240, 60, 97, 14}, wxTE_READONLY, 0},
          {"LABEL_SECONDARY_VARIABLE", 0, kStatic, "Secondary Variable", {240, 50, 97, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_HART_TV", 1059, kEdit, "", {240, 90, 97, 14}, wxTE_READONLY, 0},
          {"LABEL_TERTIARY_VARIABLE", 0, kStatic, "Tertiary Variable", {240, 80, 97, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_HART_QV", 1060, kEdit, "", {240, 120, 97, 14}, wxTE_READONLY, 0},
          {"LABEL_QUATERNARY_VARIABLE", 0, kStatic, "Quaternary Variable", {240, 110, 89, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_HART_LOOP_CURRENT", 1061, kEdit, "", {240, 149, 97, 14}, wxTE_READONLY, 0},
          {"LABEL_INPUT_LOOP_CURRENT", 0, kStatic, "Input Loop Current", {240, 139, 97, 8}, wxST_NO_AUTORESIZE, 0},
          {"GROUP_MODE", 0, kGroup, "Mode", {10, 16, 99, 61}, 0, 0},
          {"GROUP_VARIABLES", 0, kGroup, "Variables", {235, 7, 105, 162}, 0, 0},
          {"GROUP_HART_DEVICE_INFORMATION", 0, kGroup, "HART Device Information", {117, 7, 112, 92}, 0, 0},
          {"IDC_HART_DEVICE_INFO",
           1186,
           kEdit,
           "",
           {122, 21, 103, 74},
           wxTE_READONLY | wxTE_MULTILINE | wxTE_DONTWRAP,
           0},
          {"GROUP_HART_DEVICE_RANGE_LIMITS", 0, kGroup, "HART Device Range && Limits", {235, 169, 105, 87}, 0, 0},
          {"IDC_SENSOR_RANGE", 1211, kEdit, "", {240, 192, 97, 22}, wxTE_READONLY | wxTE_MULTILINE | wxTE_WORDWRAP, 0},
          {"IDC_SENSOR_LIMITS", 1212, kEdit, "", {240, 228, 97, 23}, wxTE_READONLY | wxTE_MULTILINE | wxTE_WORDWRAP, 0},
          {"LABEL_SENSOR_PV_RANGE", 0, kStatic, "Sensor PV Range Settings", {240, 181, 86, 9}, wxST_NO_AUTORESIZE, 0},
          {"LABEL_SENSOR_PV_LIMITS", 0, kStatic, "Sensor PV Limits", {240, 218, 97, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_CONFIG_CHANGED_GROUP", 1238, kGroup, "Configuration Changed Bit", {10, 196, 99, 30}, 0, 0},
          {"IDC_LISTEN_TIMEOUT_LABEL", 1297, kStatic, "Timeout Period (s)", {14, 125, 68, 10}, wxST_NO_AUTORESIZE, 0},
      }};
}

// Dialog 158, "HART Slave Device Long Format Address Settings"
Template DialogHartLongAddress() {
  // OK and Cancel carry wx's own ids, which is how wxDialog recognises them, and their resource
  // names are spelled like those ids. The statics 1294 and 1295 are expected to be empty right
  // after loading. They still have numbers, unlike the fixed labels beside the edits, which are
  // found by name.
  return {"IDD_HART_LONG_ADDRESS",
          IDD_HART_LONG_ADDRESS,
          "dialog_158_hart_long_address",
          true,
          "HART Slave Device Long Format Address Settings",
          {239, 123},
          {
              {"wxID_OK", wxID_OK, kButton, "OK", {182, 86, 50, 14}, 0, kDefault},
              {"wxID_CANCEL", wxID_CANCEL, kButton, "Cancel", {182, 102, 50, 14}, 0, 0},
              {"IDC_MANUFACTURER_ID", 1291, kEdit, "", {82, 12, 22, 14}, 0, 0},
              {"IDC_DEVICE_TYPE_ID", 1292, kEdit, "", {82, 35, 22, 14}, 0, 0},
              {"IDC_DEVICE_ID_NUMBER", 1293, kEdit, "", {82, 58, 68, 14}, 0, 0},
              {"LABEL_MANUFACTURER_ID", 0, kStatic, "Manufacturer's ID", {13, 14, 66, 9}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_DEVICE_TYPE_ID", 0, kStatic, "Device Type ID", {13, 38, 59, 9}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_DEVICE_ID_NUMBER", 0, kStatic, "Device ID Number", {13, 60, 66, 9}, wxST_NO_AUTORESIZE, 0},
              {"IDC_MANUFACTURER_NAME", 1294, kStatic, "", {114, 14, 91, 9}, wxST_NO_AUTORESIZE, 0},
              {"IDC_DEVICE_TYPE_NAME", 1295, kStatic, "", {114, 38, 105, 9}, wxST_NO_AUTORESIZE, 0},
          }};
}

// Page 132, the Display tab
Template PageDisplay() {
  // As loaded, the controls for the second display (its source, its check box and its label edit)
  // are disabled, and so is the first label edit, while Toggle and the first check box are
  // enabled. The spin button sits flush against its edit: the edit starts at 79 and is 20 wide,
  // and the spin starts at 99. The two label edits are half of the four capital-letter edits that
  // the typing test counts.
  return {"IDD_PAGE_DISPLAY",
          IDD_PAGE_DISPLAY,
          "page_132_display",
          false,
          "Display",
          {350, 250},
          {
              {"GROUP_DISPLAY_SOURCE", 0, kGroup, "Display Source", {7, 7, 228, 133}, 0, 0},
              {"IDC_DISPLAY1_SOURCE", 1177, kChoice, "", {15, 33, 100, 12}, 0, 0, kDisplaySources},
              {"IDC_TOGGLE_DISPLAYS", 1188, kCheck, "Toggle", {127, 19, 50, 10}, 0, 0},
              {"IDC_DISPLAY2_SOURCE", 1189, kChoice, "", {127, 33, 100, 12}, 0, kDisabled, kDisplaySources},
              {"IDC_USE_CUSTOM_LABEL1", 1178, kCheck, "Use Custom Label", {15, 52, 84, 10}, 0, 0},
              {"LABEL_CUSTOM_LABEL1", 0, kStatic, "Custom Label", {15, 67, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_CUSTOM_LABEL1", 1045, kEdit, "", {15, 77, 40, 13}, 0, kDisabled | kUpper},
              {"IDC_USE_CUSTOM_LABEL2", 1179, kCheck, "Use Custom Label", {127, 52, 84, 10}, 0, kDisabled},
              {"LABEL_CUSTOM_LABEL2", 0, kStatic, "Custom Label", {127, 67, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_CUSTOM_LABEL2", 1250, kEdit, "", {127, 77, 40, 13}, 0, kDisabled | kUpper},
              {"GROUP_PRECISION", 0, kGroup, "Precision", {15, 96, 100, 36}, 0, 0},
              {"LABEL_DECIMAL_PLACES", 0, kStatic, "Decimal Places", {21, 111, 56, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_DECIMAL_PLACES", 1182, kEdit, "", {79, 109, 20, 13}, wxTE_READONLY, 0},
              {"IDC_DECIMAL_PLACES_SPIN", 1181, kSpin, "", {99, 107, 10, 18}, wxSP_VERTICAL | wxSP_ARROW_KEYS, 0},
              {"IDC_TEST_DISPLAY", 1180, kButton, "Test", {62, 229, 50, 14}, 0, kHidden},
              {"IDC_DISPLAY_QUICK_SET", 1035, kButton, "Quick Set", {7, 229, 50, 14}, 0, 0},
              {"NOTE_DEFAULT_LABEL",
               0,
               kStatic,
               "By default the TEP will display a label appropriate for the units type returned by the HART "
               "transmitter. However a custom label is shown when displaying scaled, custom curve variable or whenever "
               "a match for the units code could not be found.",
               {243, 12, 100, 96},
               wxST_NO_AUTORESIZE,
               0},
              {"NOTE_ALWAYS_CUSTOM_LABEL",
               0,
               kStatic,
               "To always display the custom label click the 'Use Custom Label' check box above",
               {243, 114, 100, 40},
               wxST_NO_AUTORESIZE,
               0},
          }};
}

// Page 133, the Alarms tab
Template PageAlarms() {
  // Alarm 2 repeats alarm 1 moved 146 units to the right, 15 becoming 161, but its ids follow no
  // such offset. Some rectangles overlap on purpose, with one set hidden: the wide frame covers 55
  // to 215, the same height as the status frame from 55 and the trip frame that ends at 152 + 63.
  // Likewise the status bits label has the place of the trip point label, and the Edit button lies
  // over the dead band edit. Only the shown set can be in the picture.
  return {"IDD_PAGE_ALARMS",
          IDD_PAGE_ALARMS,
          "page_133_alarms",
          false,
          "Alarms",
          {350, 260},
          {
              {"IDC_ALARM1_GROUP", 1223, kGroup, "Alarm 1", {4, 4, 144, 253}, 0, 0},
              {"IDC_ALARM1_TYPE_FRAME", 1228, kGroup, "", {9, 12, 135, 42}, 0, 0},
              {"IDC_ALARM1_TRIP", 1301, kRadio, "Trip Alarm", {15, 19, 124, 10}, wxRB_GROUP, 0},
              {"IDC_ALARM1_FIELD_DEVICE_FAULT", 1300, kRadio, "Field Device Fault Alarm", {15, 30, 124, 10}, 0, 0},
              {"IDC_ALARM1_TEP_FAULT", 1302, kRadio, "TEP Fault Alarm", {15, 41, 124, 10}, 0, 0},
              {"IDC_ALARM1_STATUS_FRAME", 1309, kGroup, "", {9, 55, 135, 96}, 0, 0},
              {"IDC_ALARM1_WIDE_FRAME", 1315, kGroup, "", {9, 55, 135, 160}, 0, kHidden},
              {"IDC_ALARM1_DEVICE_MALFUNCTION", 1011, kCheck, "Device Malfunction", {15, 62, 124, 10}, 0, 0},
              {"IDC_ALARM1_CONFIG_CHANGED", 1251, kCheck, "Configuration Changed", {15, 73, 124, 10}, 0, 0},
              {"IDC_ALARM1_COLD_START", 1258, kCheck, "Cold Start", {15, 84, 124, 10}, 0, 0},
              {"IDC_ALARM1_ADDITIONAL_STATUS", 1014, kCheck, "Additional Status", {15, 95, 124, 10}, 0, 0},
              {"IDC_ALARM1_OUTPUT_FIXED", 1236, kCheck, "Output Current Fixed", {15, 106, 124, 10}, 0, 0},
              {"IDC_ALARM1_PV_OUTPUT_SATURATED", 1015, kCheck, "PV Analog Ouput Saturated", {15, 117, 124, 10}, 0, 0},
              {"IDC_ALARM1_NON_PV_OUT_OF_LIMITS", 1016, kCheck, "Non PV Out of Limits", {15, 128, 124, 10}, 0, 0},
              {"IDC_ALARM1_PV_OUT_OF_LIMITS", 1017, kCheck, "PV Out of Limits", {15, 139, 124, 10}, 0, 0},
              {"IDC_ALARM1_TRIP_FRAME", 1312, kGroup, "", {9, 152, 135, 63}, 0, 0},
              {"IDC_ALARM1_SOURCE_LABEL", 1190, kStatic, "Source", {15, 162, 28, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM1_SOURCE", 1158, kChoice, "", {45, 160, 96, 12}, 0, 0, kSources},
              {"IDC_ALARM1_TRIP_POINT_LABEL", 1192, kStatic, "Trip Point", {15, 177, 42, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM1_TRIP_POINT", 1005, kEdit, "", {59, 175, 50, 12}, 0, 0},
              {"IDC_ALARM1_DEAD_BAND_LABEL", 1194, kStatic, "Dead Band", {15, 191, 42, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM1_DEAD_BAND", 1006, kEdit, "", {59, 189, 50, 12}, 0, 0},
              {"IDC_ALARM1_STATUS_BITS_LABEL",
               1311,
               kStatic,
               "HART Additional Status Bits",
               {15, 177, 110, 8},
               wxST_NO_AUTORESIZE,
               kHidden},
              {"IDC_ALARM1_EDIT_STATUS_BITS", 1310, kButton, "Edit", {59, 188, 50, 14}, 0, kHidden},
              {"IDC_ALARM1_HIGH", 1008, kRadio, "High Alarm", {15, 203, 56, 10}, wxRB_GROUP, 0},
              {"IDC_ALARM1_LOW", 1009, kRadio, "Low Alarm", {75, 203, 56, 10}, 0, 0},
              {"IDC_ALARM1_BOTTOM_FRAME", 1229, kGroup, "", {9, 216, 135, 38}, 0, 0},
              {"IDC_ALARM1_DELAY_LABEL", 1230, kStatic, "Delay (s)", {15, 226, 34, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM1_DELAY", 1007, kEdit, "", {51, 224, 26, 12}, 0, 0},
              {"IDC_ALARM1_FAIL_SAFE", 1010, kCheck, "Fail Safe", {15, 240, 50, 10}, 0, 0},
              {"IDC_ALARM1_LATCHING", 1183, kCheck, "Latching", {75, 240, 50, 10}, 0, kHidden},
              {"IDC_ALARM2_GROUP", 1224, kGroup, "Alarm 2", {150, 4, 144, 253}, 0, 0},
              {"IDC_ALARM2_TYPE_FRAME", 1225, kGroup, "", {155, 12, 135, 42}, 0, 0},
              {"IDC_ALARM2_TRIP", 1305, kRadio, "Trip Alarm", {161, 19, 124, 10}, wxRB_GROUP, 0},
              {"IDC_ALARM2_FIELD_DEVICE_FAULT", 1304, kRadio, "Field Device Fault Alarm", {161, 30, 124, 10}, 0, 0},
              {"IDC_ALARM2_TEP_FAULT", 1306, kRadio, "TEP Fault Alarm", {161, 41, 124, 10}, 0, 0},
              {"IDC_ALARM2_STATUS_FRAME", 1316, kGroup, "", {155, 55, 135, 96}, 0, 0},
              {"IDC_ALARM2_WIDE_FRAME", 1308, kGroup, "", {155, 55, 135, 160}, 0, kHidden},
              {"IDC_ALARM2_DEVICE_MALFUNCTION", 1026, kCheck, "Device Malfunction", {161, 62, 124, 10}, 0, 0},
              {"IDC_ALARM2_CONFIG_CHANGED", 1027, kCheck, "Configuration Changed", {161, 73, 124, 10}, 0, 0},
              {"IDC_ALARM2_COLD_START", 1028, kCheck, "Cold Start", {161, 84, 124, 10}, 0, 0},
              {"IDC_ALARM2_ADDITIONAL_STATUS", 1029, kCheck, "Additional Status", {161, 95, 124, 10}, 0, 0},
              {"IDC_ALARM2_OUTPUT_FIXED", 1237, kCheck, "Output Current Fixed", {161, 106, 124, 10}, 0, 0},
              {"IDC_ALARM2_PV_OUTPUT_SATURATED", 1030, kCheck, "PV Analog Ouput Saturated", {161, 117, 124, 10}, 0, 0},
              {"IDC_ALARM2_NON_PV_OUT_OF_LIMITS", 1031, kCheck, "Non PV Out of Limits", {161, 128, 124, 10}, 0, 0},
              {"IDC_ALARM2_PV_OUT_OF_LIMITS", 1032, kCheck, "PV Out of Limits", {161, 139, 124, 10}, 0, 0},
              {"IDC_ALARM2_TRIP_FRAME", 1317, kGroup, "", {155, 152, 135, 63}, 0, 0},
              {"IDC_ALARM2_SOURCE_LABEL", 1191, kStatic, "Source", {161, 162, 28, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM2_SOURCE", 1159, kChoice, "", {191, 160, 96, 12}, 0, 0, kSources},
              {"IDC_ALARM2_TRIP_POINT_LABEL", 1193, kStatic, "Trip Point", {161, 177, 42, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM2_TRIP_POINT", 1020, kEdit, "", {205, 175, 50, 12}, 0, 0},
              {"IDC_ALARM2_DEAD_BAND_LABEL", 1195, kStatic, "Dead Band", {161, 191, 42, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM2_DEAD_BAND", 1021, kEdit, "", {205, 189, 50, 12}, 0, 0},
              {"IDC_ALARM2_STATUS_BITS_LABEL",
               1314,
               kStatic,
               "HART Additional Status Bits",
               {161, 177, 110, 8},
               wxST_NO_AUTORESIZE,
               kHidden},
              {"IDC_ALARM2_EDIT_STATUS_BITS", 1313, kButton, "Edit", {205, 188, 50, 14}, 0, kHidden},
              {"IDC_ALARM2_HIGH", 1023, kRadio, "High Alarm", {161, 203, 56, 10}, wxRB_GROUP, 0},
              {"IDC_ALARM2_LOW", 1024, kRadio, "Low Alarm", {221, 203, 56, 10}, 0, 0},
              {"IDC_ALARM2_BOTTOM_FRAME", 1226, kGroup, "", {155, 216, 135, 38}, 0, 0},
              {"IDC_ALARM2_DELAY_LABEL", 1227, kStatic, "Delay (s)", {161, 226, 34, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_ALARM2_DELAY", 1022, kEdit, "", {197, 224, 26, 12}, 0, 0},
              {"IDC_ALARM2_FAIL_SAFE", 1025, kCheck, "Fail Safe", {161, 240, 50, 10}, 0, 0},
              {"IDC_ALARM2_LATCHING", 1184, kCheck, "Latching", {221, 240, 50, 10}, 0, kHidden},
              {"IDC_CLEAR_ALARMS", 1185, kButton, "Clear Alarms", {297, 198, 50, 14}, 0, kHidden},
              {"IDC_ALARMS_READ", 1156, kButton, "Read", {297, 218, 50, 14}, 0, 0},
              {"IDC_ALARMS_QUICK_SET", 1157, kButton, "Quick Set", {297, 238, 50, 14}, 0, 0},
          }};
}

// Dialog 159, "Additional HART Status Alarm Bits Settings"
Template DialogAdditionalStatusBits() {
  // The 48 check boxes follow a formula that helps when a row is edited. The id is 1318 + 8 * byte
  // + (7 - bit), the left edge 96 + 30 * (7 - bit) and the top 36 + 17 * byte. Byte 2, bit 3 gives
  // 1318 + 16 + 4 = 1338 at 216, 70. Each heading is 24 wide and starts 6 units left of its column
  // of 12-wide boxes, so the two share a centre: 90 + 12 and 96 + 6 are both 102.
  return {"IDD_ADDITIONAL_STATUS_BITS",
          IDD_ADDITIONAL_STATUS_BITS,
          "dialog_159_additional_status_bits",
          true,
          "Additional HART Status Alarm Bits Settings",
          {346, 174},
          {
              {"LABEL_STATUS_BITS",
               0,
               kStatic,
               "Status Bits",
               {96, 8, 222, 8},
               wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
               0},
              {"LABEL_BIT_7", 0, kStatic, "Bit 7", {90, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_6", 0, kStatic, "Bit 6", {120, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_5", 0, kStatic, "Bit 5", {150, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_4", 0, kStatic, "Bit 4", {180, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_3", 0, kStatic, "Bit 3", {210, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_2", 0, kStatic, "Bit 2", {240, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_1", 0, kStatic, "Bit 1", {270, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_BIT_0", 0, kStatic, "Bit 0", {300, 22, 24, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
              {"LABEL_STATUS_BYTE_0", 0, kStatic, "Add. Status Byte 0", {12, 37, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE0_BIT7", 1318, kCheck, "", {96, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT6", 1319, kCheck, "", {126, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT5", 1320, kCheck, "", {156, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT4", 1321, kCheck, "", {186, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT3", 1322, kCheck, "", {216, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT2", 1323, kCheck, "", {246, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT1", 1324, kCheck, "", {276, 36, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE0_BIT0", 1325, kCheck, "", {306, 36, 12, 10}, 0, 0},
              {"LABEL_STATUS_BYTE_1", 0, kStatic, "Add. Status Byte 1", {12, 54, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE1_BIT7", 1326, kCheck, "", {96, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT6", 1327, kCheck, "", {126, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT5", 1328, kCheck, "", {156, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT4", 1329, kCheck, "", {186, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT3", 1330, kCheck, "", {216, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT2", 1331, kCheck, "", {246, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT1", 1332, kCheck, "", {276, 53, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE1_BIT0", 1333, kCheck, "", {306, 53, 12, 10}, 0, 0},
              {"LABEL_STATUS_BYTE_2", 0, kStatic, "Add. Status Byte 2", {12, 71, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE2_BIT7", 1334, kCheck, "", {96, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT6", 1335, kCheck, "", {126, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT5", 1336, kCheck, "", {156, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT4", 1337, kCheck, "", {186, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT3", 1338, kCheck, "", {216, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT2", 1339, kCheck, "", {246, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT1", 1340, kCheck, "", {276, 70, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE2_BIT0", 1341, kCheck, "", {306, 70, 12, 10}, 0, 0},
              {"LABEL_STATUS_BYTE_3", 0, kStatic, "Add. Status Byte 3", {12, 88, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE3_BIT7", 1342, kCheck, "", {96, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT6", 1343, kCheck, "", {126, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT5", 1344, kCheck, "", {156, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT4", 1345, kCheck, "", {186, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT3", 1346, kCheck, "", {216, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT2", 1347, kCheck, "", {246, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT1", 1348, kCheck, "", {276, 87, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE3_BIT0", 1349, kCheck, "", {306, 87, 12, 10}, 0, 0},
              {"LABEL_STATUS_BYTE_4", 0, kStatic, "Add. Status Byte 4", {12, 105, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE4_BIT7", 1350, kCheck, "", {96, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT6", 1351, kCheck, "", {126, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT5", 1352, kCheck, "", {156, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT4", 1353, kCheck, "", {186, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT3", 1354, kCheck, "", {216, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT2", 1355, kCheck, "", {246, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT1", 1356, kCheck, "", {276, 104, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE4_BIT0", 1357, kCheck, "", {306, 104, 12, 10}, 0, 0},
              {"LABEL_STATUS_BYTE_5", 0, kStatic, "Add. Status Byte 5", {12, 122, 72, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_STATUS_BYTE5_BIT7", 1358, kCheck, "", {96, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT6", 1359, kCheck, "", {126, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT5", 1360, kCheck, "", {156, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT4", 1361, kCheck, "", {186, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT3", 1362, kCheck, "", {216, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT2", 1363, kCheck, "", {246, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT1", 1364, kCheck, "", {276, 121, 12, 10}, 0, 0},
              {"IDC_STATUS_BYTE5_BIT0", 1365, kCheck, "", {306, 121, 12, 10}, 0, 0},
              {"IDC_SELECT_ALL", 1366, kButton, "Select All", {12, 150, 50, 14}, 0, 0},
              {"IDC_CLEAR_ALL", 1367, kButton, "Clear All", {68, 150, 50, 14}, 0, 0},
              {"wxID_OK", wxID_OK, kButton, "OK", {284, 150, 50, 14}, 0, kDefault},
          }};
}

// Page 143, the Custom Curve tab
Template PageCustomCurve() {
  // The eight source buttons have consecutive ids from 1026 to 1033 and form one radio set headed
  // by PV. The grid is the one control here of a class that wx does not supply, so loading this
  // page depends on the handler that the fixture registers. Its style is 0 because StyleMask
  // compares nothing for it. Ids such as 1077 and 1078 name other controls on the Scaling page.
  return {"IDD_PAGE_CUSTOM_CURVE",
          IDD_PAGE_CUSTOM_CURVE,
          "page_143_custom_curve",
          false,
          "Custom Curve",
          {350, 250},
          {
              {"GROUP_CURVE_MODE", 0, kGroup, "Mode", {7, 4, 92, 27}, 0, 0},
              {"IDC_CURVE_ENABLED", 1167, kCheck, "Enabled", {14, 15, 70, 10}, 0, 0},
              {"GROUP_SOURCE_VARIABLE", 0, kGroup, "Source Variable", {7, 34, 92, 124}, 0, 0},
              {"IDC_CURVE_SOURCE_PV", 1026, kRadio, "PV", {14, 45, 78, 10}, wxRB_GROUP, 0},
              {"IDC_CURVE_SOURCE_SV", 1027, kRadio, "SV", {14, 56, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_TV", 1028, kRadio, "TV", {14, 67, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_QV", 1029, kRadio, "QV", {14, 78, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_SCALED_PV", 1030, kRadio, "Scaled PV", {14, 89, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_SCALED_SV", 1031, kRadio, "Scaled SV", {14, 100, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_SCALED_TV", 1032, kRadio, "Scaled TV", {14, 111, 78, 10}, 0, 0},
              {"IDC_CURVE_SOURCE_SCALED_QV", 1033, kRadio, "Scaled QV", {14, 122, 78, 10}, 0, 0},
              {"IDC_CURVE_QUICK_SET", 1075, kButton, "Quick Set", {14, 138, 50, 14}, 0, 0},
              {"GROUP_CURVE_VARIABLE", 0, kGroup, "Custom Curve Variable", {7, 162, 92, 30}, 0, 0},
              {"IDC_CURVE_VALUE", 1084, kEdit, "", {14, 174, 78, 13}, wxTE_READONLY, 0},
              {"IDC_CURVE_MONITOR", 1085, kButton, "Monitor", {14, 198, 50, 14}, 0, kHidden},
              {"IDC_CURVE_GRID", 1162, kGrid, "", {104, 7, 134, 236}, 0, 0},
              {"GROUP_CUSTOM_CURVE", 0, kGroup, "Custom Curve", {244, 4, 100, 72}, 0, 0},
              {"LABEL_POINT_COUNT", 0, kStatic, "No Of Points", {250, 18, 46, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_POINT_COUNT", 1077, kEdit, "", {298, 16, 24, 13}, 0, 0},
              {"IDC_POINT_COUNT_SPIN", 1078, kSpin, "", {323, 13, 10, 18}, wxSP_VERTICAL | wxSP_ARROW_KEYS, 0},
              {"IDC_UPLOAD_TABLE", 1080, kButton, "Upload Table", {250, 38, 88, 14}, 0, 0},
              {"IDC_DOWNLOAD_TABLE", 1079, kButton, "Download Table", {250, 56, 88, 14}, 0, 0},
              {"GROUP_CURVE_FILE", 0, kGroup, "Custom Curve File", {244, 80, 100, 90}, 0, 0},
              {"IDC_TABLE_FILE_PATH", 1163, kEdit, "", {250, 93, 88, 13}, wxTE_READONLY, 0},
              {"IDC_SAVE_TABLE", 1081, kButton, "Save Table", {250, 112, 88, 14}, 0, 0},
              {"IDC_LOAD_TABLE", 1082, kButton, "Load Table", {250, 130, 88, 14}, 0, 0},
              {"IDC_CLEAR_TABLE", 1083, kButton, "Clear Table", {250, 148, 88, 14}, 0, 0},
          }};
}

// Page 131, the Scaling tab
Template PageScaling() {
  // Four equal blocks for PV, SV, TV and QV, each 61 units below the one before: 5, 66, 127 and
  // 188. A block is 57 high, which leaves 4 units between boxes. Inside a block the zero, full and
  // value columns start at 72, 152 and 232, and only the value column is read-only. The ids do not
  // repeat in this way, so one block's numbers cannot be worked out from another's.
  return {"IDD_PAGE_SCALING",
          IDD_PAGE_SCALING,
          "page_131_scaling",
          false,
          "Scaling",
          {350, 250},
          {
              {"IDC_PV_GROUP", 1231, kGroup, "", {7, 5, 330, 57}, 0, 0},
              {"LABEL_PV_ZERO_HEADING", 0, kStatic, "Zero", {72, 13, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_PV_FULL_HEADING", 0, kStatic, "Full", {152, 13, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_PV_VALUES_HEADING", 0, kStatic, "Variables", {232, 13, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_PV", 0, kStatic, "PV", {15, 26, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_PV_ZERO", 1070, kEdit, "", {72, 24, 70, 13}, 0, 0},
              {"IDC_PV_FULL", 1069, kEdit, "", {152, 24, 70, 13}, 0, 0},
              {"IDC_PV_VALUE", 1068, kEdit, "", {232, 24, 96, 13}, wxTE_READONLY, 0},
              {"LABEL_SCALED_PV", 0, kStatic, "Scaled PV", {15, 44, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_SCALED_PV_ZERO", 1196, kEdit, "", {72, 42, 70, 13}, 0, 0},
              {"IDC_SCALED_PV_FULL", 1197, kEdit, "", {152, 42, 70, 13}, 0, 0},
              {"IDC_SCALED_PV_VALUE", 1071, kEdit, "", {232, 42, 96, 13}, wxTE_READONLY, 0},
              {"IDC_SV_GROUP", 1232, kGroup, "", {7, 66, 330, 57}, 0, 0},
              {"LABEL_SV_ZERO_HEADING", 0, kStatic, "Zero", {72, 74, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_SV_FULL_HEADING", 0, kStatic, "Full", {152, 74, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_SV_VALUES_HEADING", 0, kStatic, "Variables", {232, 74, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_SV", 0, kStatic, "SV", {15, 87, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_SV_ZERO", 1078, kEdit, "", {72, 85, 70, 13}, 0, 0},
              {"IDC_SV_FULL", 1077, kEdit, "", {152, 85, 70, 13}, 0, 0},
              {"IDC_SV_VALUE", 1076, kEdit, "", {232, 85, 96, 13}, wxTE_READONLY, 0},
              {"LABEL_SCALED_SV", 0, kStatic, "Scaled SV", {15, 105, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_SCALED_SV_ZERO", 1198, kEdit, "", {72, 103, 70, 13}, 0, 0},
              {"IDC_SCALED_SV_FULL", 1022, kEdit, "", {152, 103, 70, 13}, 0, 0},
              {"IDC_SCALED_SV_VALUE", 1079, kEdit, "", {232, 103, 96, 13}, wxTE_READONLY, 0},
              {"IDC_TV_GROUP", 1233, kGroup, "", {7, 127, 330, 57}, 0, 0},
              {"LABEL_TV_ZERO_HEADING", 0, kStatic, "Zero", {72, 135, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_TV_FULL_HEADING", 0, kStatic, "Full", {152, 135, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_TV_VALUES_HEADING", 0, kStatic, "Variables", {232, 135, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_TV", 0, kStatic, "TV", {15, 148, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_TV_ZERO", 1082, kEdit, "", {72, 146, 70, 13}, 0, 0},
              {"IDC_TV_FULL", 1081, kEdit, "", {152, 146, 70, 13}, 0, 0},
              {"IDC_TV_VALUE", 1080, kEdit, "", {232, 146, 96, 13}, wxTE_READONLY, 0},
              {"LABEL_SCALED_TV", 0, kStatic, "Scaled TV", {15, 166, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_SCALED_TV_ZERO", 1199, kEdit, "", {72, 164, 70, 13}, 0, 0},
              {"IDC_SCALED_TV_FULL", 1200, kEdit, "", {152, 164, 70, 13}, 0, 0},
              {"IDC_SCALED_TV_VALUE", 1083, kEdit, "", {232, 164, 96, 13}, wxTE_READONLY, 0},
              {"IDC_QV_GROUP", 1234, kGroup, "", {7, 188, 330, 57}, 0, 0},
              {"LABEL_QV_ZERO_HEADING", 0, kStatic, "Zero", {72, 196, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_QV_FULL_HEADING", 0, kStatic, "Full", {152, 196, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_QV_VALUES_HEADING", 0, kStatic, "Variables", {232, 196, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_QV", 0, kStatic, "QV", {15, 209, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_QV_ZERO", 1086, kEdit, "", {72, 207, 70, 13}, 0, 0},
              {"IDC_QV_FULL", 1085, kEdit, "", {152, 207, 70, 13}, 0, 0},
              {"IDC_QV_VALUE", 1084, kEdit, "", {232, 207, 96, 13}, wxTE_READONLY, 0},
              {"LABEL_SCALED_QV", 0, kStatic, "Scaled QV", {15, 227, 50, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_SCALED_QV_ZERO", 1201, kEdit, "", {72, 225, 70, 13}, 0, 0},
              {"IDC_SCALED_QV_FULL", 1202, kEdit, "", {152, 225, 70, 13}, 0, 0},
              {"IDC_SCALED_QV_VALUE", 1087, kEdit, "", {232, 225, 96, 13}, wxTE_READONLY, 0},
          }};
}

// Page 134, the Analog Outputs tab
Template PageAnalogOutputs() {
  // Three columns 115 units apart, with left edges at 4, 119 and 234, so a control of output 1 at
  // 12 has its counterparts at 127 and 242. The columns differ in one respect: output 1's source
  // box, its "to" labels and its hold time label have no number and are found by name, while the
  // matching controls of outputs 2 and 3 have ids. Those ids also have to be in resource_ids.h.
  return {
      "IDD_PAGE_ANALOG_OUTPUTS",
      IDD_PAGE_ANALOG_OUTPUTS,
      "page_134_analog_outputs",
      false,
      "Analog Outputs",
      {350, 258},
      {
          {"IDC_AO1_GROUP", 1239, kGroup, "Output 1", {4, 3, 112, 251}, 0, 0},
          {"GROUP_AO1_SOURCE", 0, kGroup, "Source", {8, 11, 104, 26}, 0, 0},
          {"IDC_AO1_SOURCE", 1259, kChoice, "", {12, 21, 96, 12}, 0, 0, kSources},
          {"IDC_AO1_INPUT_RANGE_GROUP", 1241, kGroup, "Input Range", {8, 39, 104, 26}, 0, 0},
          {"IDC_AO1_SOURCE_LOW", 1094, kEdit, "", {12, 49, 40, 12}, 0, 0},
          {"LABEL_AO1_INPUT_TO", 0, kStatic, "to", {54, 51, 12, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
          {"IDC_AO1_SOURCE_HIGH", 1095, kEdit, "", {68, 49, 40, 12}, 0, 0},
          {"IDC_AO1_OUTPUT_RANGE_GROUP", 1243, kGroup, "Output Range (mA)", {8, 67, 104, 26}, 0, 0},
          {"IDC_AO1_OUTPUT_LOW", 1088, kEdit, "", {12, 77, 40, 12}, 0, 0},
          {"LABEL_AO1_OUTPUT_TO", 0, kStatic, "to", {54, 79, 12, 8}, wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL, 0},
          {"IDC_AO1_OUTPUT_HIGH", 1089, kEdit, "", {68, 77, 40, 12}, 0, 0},
          {"IDC_AO1_FAIL_MODE_GROUP", 1247, kGroup, "Fail Mode", {8, 95, 104, 96}, 0, 0},
          {"IDC_AO1_FAIL_HIGH", 1267, kRadio, "High", {14, 105, 92, 10}, wxRB_GROUP, 0},
          {"IDC_AO1_FAIL_LOW", 1268, kRadio, "Low", {14, 116, 92, 10}, 0, 0},
          {"IDC_AO1_FAIL_HOLD_LAST", 1269, kRadio, "Hold Last", {14, 127, 92, 10}, 0, 0},
          {"IDC_AO1_FAIL_HOLD_LAST_THEN_HIGH", 1270, kRadio, "Hold Last Then High", {14, 138, 92, 10}, 0, 0},
          {"IDC_AO1_FAIL_HOLD_LAST_THEN_LOW", 1271, kRadio, "Hold Last Then Low", {14, 149, 92, 10}, 0, 0},
          {"IDC_AO1_HOLD_TIME", 1262, kEdit, "", {14, 174, 28, 12}, 0, 0},
          {"LABEL_AO1_HOLD_TIME", 0, kStatic, "Hold Last Duration (s)", {14, 164, 92, 8}, wxST_NO_AUTORESIZE, 0},
          {"IDC_AO1_CURRENT_GROUP", 1245, kGroup, "Output Current", {8, 193, 104, 28}, 0, 0},
          {"IDC_AO1_CURRENT", 1096, kEdit, "", {12, 204, 96, 12}, wxTE_READONLY, 0},
          {"IDC_AO1_QUICK_SET", 1098, kButton, "Quick Set", {8, 230, 50, 14}, 0, 0},
          {"IDC_AO1_TRIM", 1099, kButton, "Trim", {62, 230, 50, 14}, 0, 0},
          {"IDC_AO2_GROUP", 1240, kGroup, "Output 2", {119, 3, 112, 251}, 0, 0},
          {"IDC_AO2_SOURCE_GROUP", 1391, kGroup, "Source", {123, 11, 104, 26}, 0, 0},
          {"IDC_AO2_SOURCE", 1260, kChoice, "", {127, 21, 96, 12}, 0, 0, kSources},
          {"IDC_AO2_INPUT_RANGE_GROUP", 1242, kGroup, "Input Range", {123, 39, 104, 26}, 0, 0},
          {"IDC_AO2_SOURCE_LOW", 1091, kEdit, "", {127, 49, 40, 12}, 0, 0},
          {"IDC_AO2_INPUT_TO",
           1389,
           kStatic,
           "to",
           {169, 51, 12, 8},
           wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
           0},
          {"IDC_AO2_SOURCE_HIGH", 1100, kEdit, "", {183, 49, 40, 12}, 0, 0},
          {"IDC_AO2_OUTPUT_RANGE_GROUP", 1244, kGroup, "Output Range (mA)", {123, 67, 104, 26}, 0, 0},
          {"IDC_AO2_OUTPUT_LOW", 1097, kEdit, "", {127, 77, 40, 12}, 0, 0},
          {"IDC_AO2_OUTPUT_TO",
           1390,
           kStatic,
           "to",
           {169, 79, 12, 8},
           wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
           0},
          {"IDC_AO2_OUTPUT_HIGH", 1090, kEdit, "", {183, 77, 40, 12}, 0, 0},
          {"IDC_AO2_FAIL_MODE_GROUP", 1248, kGroup, "Fail Mode", {123, 95, 104, 96}, 0, 0},
          {"IDC_AO2_FAIL_HIGH", 1272, kRadio, "High", {129, 105, 92, 10}, wxRB_GROUP, 0},
          {"IDC_AO2_FAIL_LOW", 1273, kRadio, "Low", {129, 116, 92, 10}, 0, 0},
          {"IDC_AO2_FAIL_HOLD_LAST", 1274, kRadio, "Hold Last", {129, 127, 92, 10}, 0, 0},
          {"IDC_AO2_FAIL_HOLD_LAST_THEN_HIGH", 1275, kRadio, "Hold Last Then High", {129, 138, 92, 10}, 0, 0},
          {"IDC_AO2_FAIL_HOLD_LAST_THEN_LOW", 1276, kRadio, "Hold Last Then Low", {129, 149, 92, 10}, 0, 0},
          {"IDC_AO2_HOLD_TIME", 1264, kEdit, "", {129, 174, 28, 12}, 0, 0},
          {"IDC_AO2_HOLD_TIME_LABEL",
           1286,
           kStatic,
           "Hold Last Duration (s)",
           {129, 164, 92, 8},
           wxST_NO_AUTORESIZE,
           0},
          {"IDC_AO2_CURRENT_GROUP", 1246, kGroup, "Output Current", {123, 193, 104, 28}, 0, 0},
          {"IDC_AO2_CURRENT", 1101, kEdit, "", {127, 204, 96, 12}, wxTE_READONLY, 0},
          {"IDC_AO2_QUICK_SET", 1102, kButton, "Quick Set", {123, 230, 50, 14}, 0, 0},
          {"IDC_AO2_TRIM", 1103, kButton, "Trim", {177, 230, 50, 14}, 0, 0},
          {"IDC_AO3_GROUP", 1220, kGroup, "Output 3", {234, 3, 112, 251}, 0, 0},
          {"IDC_AO3_SOURCE_GROUP", 1215, kGroup, "Source", {238, 11, 104, 26}, 0, 0},
          {"IDC_AO3_SOURCE", 1261, kChoice, "", {242, 21, 96, 12}, 0, 0, kSources},
          {"IDC_AO3_INPUT_RANGE_GROUP", 1216, kGroup, "Input Range", {238, 39, 104, 26}, 0, 0},
          {"IDC_AO3_SOURCE_LOW", 1104, kEdit, "", {242, 49, 40, 12}, 0, 0},
          {"IDC_AO3_INPUT_TO",
           1221,
           kStatic,
           "to",
           {284, 51, 12, 8},
           wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
           0},
          {"IDC_AO3_SOURCE_HIGH", 1105, kEdit, "", {298, 49, 40, 12}, 0, 0},
          {"IDC_AO3_OUTPUT_RANGE_GROUP", 1217, kGroup, "Output Range (mA)", {238, 67, 104, 26}, 0, 0},
          {"IDC_AO3_OUTPUT_LOW", 1092, kEdit, "", {242, 77, 40, 12}, 0, 0},
          {"IDC_AO3_OUTPUT_TO",
           1222,
           kStatic,
           "to",
           {284, 79, 12, 8},
           wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
           0},
          {"IDC_AO3_OUTPUT_HIGH", 1093, kEdit, "", {298, 77, 40, 12}, 0, 0},
          {"IDC_AO3_FAIL_MODE_GROUP", 1219, kGroup, "Fail Mode", {238, 95, 104, 96}, 0, 0},
          {"IDC_AO3_FAIL_HIGH", 1277, kRadio, "High", {244, 105, 92, 10}, wxRB_GROUP, 0},
          {"IDC_AO3_FAIL_LOW", 1278, kRadio, "Low", {244, 116, 92, 10}, 0, 0},
          {"IDC_AO3_FAIL_HOLD_LAST", 1279, kRadio, "Hold Last", {244, 127, 92, 10}, 0, 0},
          {"IDC_AO3_FAIL_HOLD_LAST_THEN_HIGH", 1280, kRadio, "Hold Last Then High", {244, 138, 92, 10}, 0, 0},
          {"IDC_AO3_FAIL_HOLD_LAST_THEN_LOW", 1281, kRadio, "Hold Last Then Low", {244, 149, 92, 10}, 0, 0},
          {"IDC_AO3_HOLD_TIME", 1265, kEdit, "", {244, 174, 28, 12}, 0, 0},
          {"IDC_AO3_HOLD_TIME_LABEL",
           1266,
           kStatic,
           "Hold Last Duration (s)",
           {244, 164, 92, 8},
           wxST_NO_AUTORESIZE,
           0},
          {"IDC_AO3_CURRENT_GROUP", 1218, kGroup, "Output Current", {238, 193, 104, 28}, 0, 0},
          {"IDC_AO3_CURRENT", 1106, kEdit, "", {242, 204, 96, 12}, wxTE_READONLY, 0},
          {"IDC_AO3_QUICK_SET", 1107, kButton, "Quick Set", {238, 230, 50, 14}, 0, 0},
          {"IDC_AO3_TRIM", 1108, kButton, "Trim", {292, 230, 50, 14}, 0, 0},
      }};
}

// Dialog 154, "Output Trimming"
Template DialogAoTrim() {
  // No row has kDefault, which is a claim of its own: GetDefaultItem must return null for this
  // dialog. The notes are compared character by character, so the space that ends the first one
  // belongs to the expected text and must stay. Two buttons read "Unfix Output"; their ids 1153
  // and 1208 tell them apart.
  return {"IDD_AO_TRIM",
          IDD_AO_TRIM,
          "dialog_154_ao_trim",
          true,
          "Output Trimming",
          {355, 183},
          {
              {"GROUP_USER_TRIMMING", 0, kGroup, "User Trimming", {7, 7, 341, 100}, 0, 0},
              {"IDC_FIX_LOW_POINT", 1151, kButton, "Fix Output at Low Point", {14, 20, 92, 14}, 0, 0},
              {"IDC_FIX_UPPER_POINT", 1152, kButton, "Fix Output at Upper Point", {14, 38, 92, 14}, 0, 0},
              {"IDC_UNFIX_OUTPUT", 1153, kButton, "Unfix Output", {14, 56, 92, 14}, 0, 0},
              {"NOTE_TRIM_FIX",
               0,
               kStatic,
               "To trim the output first fix the output to the trimming point by pressing one of the 'fix' buttons. "
               "The trimming points are the same as the output lower and upper range values. ",
               {112, 17, 128, 56},
               wxST_NO_AUTORESIZE,
               0},
              {"NOTE_TRIM_MEASURE",
               0,
               kStatic,
               "Measure the loop current. Enter the loop current in the edit box and then press trim.",
               {112, 76, 128, 26},
               wxST_NO_AUTORESIZE,
               0},
              {"GROUP_TRIMMING", 0, kGroup, "Trimming", {246, 14, 96, 86}, 0, 0},
              {"LABEL_MEASURED_CURRENT",
               0,
               kStatic,
               "Measured Output Loop Current",
               {251, 26, 86, 18},
               wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL,
               0},
              {"IDC_MEASURED_CURRENT", 1155, kEdit, "", {264, 47, 60, 13}, 0, 0},
              {"IDC_TRIM", 1154, kButton, "Trim", {252, 72, 40, 14}, 0, 0},
              {"IDC_RESET_TRIM", 1249, kButton, "Reset", {296, 72, 40, 14}, 0, 0},
              {"GROUP_FIX_CURRENT_UTILITY", 0, kGroup, "Fix Current Utility", {7, 112, 341, 38}, 0, 0},
              {"IDC_FIX_OUTPUT", 1209, kButton, "Fix Output", {14, 127, 60, 14}, 0, 0},
              {"IDC_FIX_CURRENT", 1210, kEdit, "", {116, 128, 40, 12}, 0, 0},
              {"LABEL_FIX_CURRENT", 0, kStatic, "Current", {84, 130, 30, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_UNFIX_OUTPUT_AT_CURRENT", 1208, kButton, "Unfix Output", {166, 127, 60, 14}, 0, 0},
              {"wxID_CANCEL", wxID_CANCEL, kButton, "Cancel", {298, 160, 50, 14}, 0, 0},
          }};
}

// Page 135, the MODBUS tab
Template PageModbus() {
  // The address spin is horizontal, unlike the vertical ones on the Display and Custom Curve
  // pages. Hold Last starts a second radio set after the word order pair, and "Preset to" and "Set
  // to NaN" belong to it even though an edit is listed between them. The baud rates are text in
  // numeric order, which a sorted list would not keep: as text, "1200" comes before "300".
  return {"IDD_PAGE_MODBUS",
          IDD_PAGE_MODBUS,
          "page_135_modbus",
          false,
          "MODBUS",
          {350, 250},
          {
              {"GROUP_COMMS_SETTINGS", 0, kGroup, "Comms Settings", {7, 7, 100, 104}, 0, 0},
              {"LABEL_MODBUS_ADDRESS", 0, kStatic, "MODBUS Address (Dec)", {14, 20, 88, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_MODBUS_ADDRESS", 1169, kEdit, "", {14, 31, 30, 13}, 0, 0},
              {"IDC_MODBUS_ADDRESS_SPIN", 1171, kSpin, "", {46, 29, 26, 16}, wxSP_HORIZONTAL | wxSP_ARROW_KEYS, 0},
              {"LABEL_BAUD_RATE", 0, kStatic, "Baud Rate", {14, 52, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_MODBUS_BAUD_RATE",
               1168,
               kChoice,
               "",
               {14, 62, 60, 12},
               0,
               0,
               {"300", "600", "1200", "2400", "4800", "9600", "19200"}},
              {"LABEL_PARITY", 0, kStatic, "Parity", {14, 80, 60, 8}, wxST_NO_AUTORESIZE, 0},
              {"IDC_MODBUS_PARITY", 1176, kChoice, "", {14, 90, 60, 12}, 0, 0, {"None", "Odd", "Even"}},
              {"GROUP_MODBUS_OPTIONS", 0, kGroup, "", {113, 7, 230, 160}, 0, 0},
              {"GROUP_WORD_ORDER", 0, kGroup, "Floating Point Word Order", {120, 15, 216, 40}, 0, 0},
              {"IDC_STANDARD_LSW", 1174, kRadio, "Standard LSW", {128, 27, 80, 10}, wxRB_GROUP, 0},
              {"IDC_SWAPPED_MSW", 1173, kRadio, "Swapped MSW", {128, 40, 80, 10}, 0, 0},
              {"GROUP_FAILED_SLAVE_VALUE", 0, kGroup, "Failed Slave's Register Value", {120, 60, 216, 56}, 0, 0},
              {"IDC_HOLD_LAST", 1381, kRadio, "Hold Last", {128, 72, 70, 10}, wxRB_GROUP, 0},
              {"IDC_PRESET_TO", 1382, kRadio, "Preset to", {128, 86, 50, 10}, 0, 0},
              {"IDC_PRESET_VALUE", 1384, kEdit, "", {182, 85, 60, 12}, 0, 0},
              {"IDC_SET_TO_NAN", 1383, kRadio, "Set to NaN", {128, 100, 70, 10}, 0, 0},
              {"GROUP_ACQUIRE_STATUS",
               0,
               kGroup,
               "Acquire Slave Device Additional Status Information",
               {120, 121, 216, 40},
               0,
               0},
              {"IDC_ALWAYS_ACQUIRE", 1385, kCheck, "Always acquire", {128, 133, 80, 10}, 0, 0},
              {"NOTE_SLAVE_SUPPORTS_STATUS",
               0,
               kStatic,
               "(Ensure that the slave device supports additional status.)",
               {128, 147, 204, 8},
               wxST_NO_AUTORESIZE,
               0},
          }};
}

// Dialog 153, "TEP Device Identity and Revision Settings"
Template DialogTepDeviceId() {
  // The tag and the model number are the other two capital-letter edits, beside the two on the
  // Display page. The star label stands between the two revision edits: the first ends at 83 + 21
  // = 104, the star covers 108 to 116 and the second starts at 117.
  return {"IDD_TEP_DEVICE_ID",
          IDD_TEP_DEVICE_ID,
          "dialog_153_tep_device_id",
          true,
          "TEP Device Identity and Revision Settings",
          {280, 175},
          {
              {"wxID_OK", wxID_OK, kButton, "OK", {223, 7, 50, 14}, 0, kDefault},
              {"wxID_CANCEL", wxID_CANCEL, kButton, "Cancel", {223, 24, 50, 14}, 0, 0},
              {"IDC_TEP_DEVICE_ID", 1204, kEdit, "", {83, 17, 60, 13}, 0, 0},
              {"IDC_HW_REVISION_MAJOR", 1205, kEdit, "", {83, 38, 21, 12}, 0, 0},
              {"IDC_HW_REVISION_MINOR", 1207, kEdit, "", {117, 38, 21, 12}, 0, 0},
              {"IDC_TEP_TAG", 1206, kEdit, "", {83, 58, 60, 13}, 0, kUpper},
              {"IDC_MODEL_NUMBER", 1022, kEdit, "", {83, 78, 106, 13}, 0, kUpper},
              {"IDC_OUTPUT_OPTION",
               1213,
               kChoice,
               "",
               {61, 104, 112, 12},
               0,
               0,
               {"2 Analog Outputs", "3 Analog Outputs", "MODBUS", "MODBUS + 1AO"}},
              {"IDC_ALARM_OPTION", 1214, kChoice, "", {179, 104, 90, 12}, 0, 0, {"No Alarms", "1 Alarm", "2 Alarms"}},
              {"LABEL_DEVICE_ID", 0, kStatic, "Device ID", {13, 20, 53, 10}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_HARDWARE_REVISION", 0, kStatic, "Hardware Revision", {13, 40, 68, 9}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_TAG", 0, kStatic, "Tag", {13, 61, 36, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_MODEL_NUMBER", 0, kStatic, "Model Number", {14, 81, 57, 9}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_REVISION_STAR", 0, kStatic, "*", {108, 42, 8, 8}, wxST_NO_AUTORESIZE, 0},
              {"LABEL_MODEL_TYPE", 0, kStatic, "Model Type", {14, 105, 43, 8}, wxST_NO_AUTORESIZE, 0},
          }};
}

// Dialog 157, "AOM Control"
Template DialogAomControl() {
  // As in the trimming dialog, Cancel is the one stock button and nothing is marked as default, so
  // the test expects a null default item.
  return {"IDD_AOM_CONTROL",
          IDD_AOM_CONTROL,
          "dialog_157_aom_control",
          true,
          "AOM Control",
          {186, 95},
          {
              {"wxID_CANCEL", wxID_CANCEL, kButton, "Cancel", {129, 74, 50, 14}, 0, 0},
              {"IDC_DAC_SET_POINT", 1282, kEdit, "", {82, 17, 50, 15}, 0, 0},
              {"IDC_SET_DAC", 1285, kButton, "Set", {139, 15, 34, 19}, 0, 0},
              {"IDC_PASS_THRU_ON", 1283, kButton, "On", {19, 56, 29, 21}, 0, 0},
              {"IDC_PASS_THRU_OFF", 1284, kButton, "Off", {61, 56, 29, 21}, 0, 0},
              {"LABEL_DAC_SET_POINT", 0, kStatic, "Direct DAC Set Point", {12, 21, 69, 10}, wxST_NO_AUTORESIZE, 0},
              {"GROUP_PASS_THRU_MODE", 0, kGroup, "Pass Thru Mode", {10, 43, 104, 40}, 0, 0},
          }};
}

// Seven pages and five dialogs. The vector is built on the first call and kept until the program
// ends, so the references and row pointers that the tests take from it stay valid, and each call
// returns the same tables.
const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = {PageHart(),    DialogHartLongAddress(),      PageDisplay(),
                                                  PageAlarms(),  DialogAdditionalStatusBits(), PageCustomCurve(),
                                                  PageScaling(), PageAnalogOutputs(),          DialogAoTrim(),
                                                  PageModbus(),  DialogTepDeviceId(),          DialogAomControl()};
  return templates;
}

// The style bits a row's style is compared on: every one the template could
// set for that kind of control, so that one too many is found as well.
long StyleMask(const wxClassInfo* kind) {
  // wx adds flags of its own to a window, and those would make a plain comparison fail. The mask
  // keeps the bits that matter for the kind. With it a read-only edit must give exactly
  // wxTE_READONLY: if wxTE_MULTILINE were set too, the result would hold both bits and differ from
  // the row.
  if (kind == kEdit) {
    return wxTE_READONLY | wxTE_MULTILINE | wxTE_DONTWRAP | wxTE_WORDWRAP | wxTE_CHARWRAP | wxTE_CENTRE | wxTE_RIGHT;
  }
  // Left alignment has no bit to look for, as wxALIGN_LEFT is 0. It shows as the absence of the
  // two alignment bits in this mask.
  if (kind == kStatic) return wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT;
  // Which button starts a set decides which buttons switch each other off, so a stray or absent
  // wxRB_GROUP changes behaviour without changing the look.
  if (kind == kRadio) return wxRB_GROUP;
  if (kind == kSpin) return wxSP_VERTICAL | wxSP_HORIZONTAL | wxSP_ARROW_KEYS | wxSP_WRAP;
  // The rows for choices have style 0, so this amounts to requiring that no list is sorted.
  // Sorting would put the items in another order than the tables give.
  if (kind == kChoice) return wxCB_SORT;
  // Buttons, check boxes, group boxes and the grid end here. Anything masked with 0 is 0, so their
  // rows must have 0 as style, and nothing about their flags is checked.
  return 0;
}

// Shared by the tests that go through the templates. The resources and the style are set up once
// for the suite, while the windows are made by Show inside each test and go away with the Shown
// that holds them.
class PageTemplatesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Runs before any SetUp, so the skip there cannot protect it. The same condition has to be
    // tested here to keep from setting up resources and styles without a GUI.
    if (!guitest::GuiRunning()) return;
    InitProgramResources();
    ApplyCompactControlStyle();
    // wxXmlResource creates a control through a handler that accepts its class. The grid's handler
    // therefore has to be registered before the first load of the Custom Curve page, or its row
    // would find no grid.
    CQIIFloatGrid::AddXmlHandler();
  }

  void SetUp() override {
    // GTEST_SKIP leaves SetUp and keeps the test body from running, so the tests can create
    // windows without asking again.
    if (!guitest::GuiRunning()) GTEST_SKIP() << "no GUI";
  }

  // The template as the program shows it: a dialog on its own, a page as
  // the one tab of a notebook in a frame. Destroyed with the holder.
  struct Shown {
    // Not owned. For a dialog it is the same window as topLevel; for a page it is the panel inside
    // the notebook, and wx deletes it together with the frame. Null means the template did not
    // load, which the tests check first.
    wxWindow* root = nullptr;
    wxSize loadedSize;  // a page's size before the notebook took it
    // wx top-level windows are to be closed down with Destroy, which lets pending events finish
    // before the object goes, so the deleter calls that and not delete. The deleter is a plain
    // function pointer and has to be given here, since unique_ptr cannot default-construct with
    // one. It is not called for a null window.
    std::unique_ptr<wxWindow, void (*)(wxWindow*)> topLevel{nullptr, [](wxWindow* w) { w->Destroy(); }};
  };

  // Loads the template, gives it a top-level window and shows that window. The result owns
  // everything created, also when loading fails: then root is null, nothing is shown, and a frame
  // already made is still destroyed. Callers have to keep the result for as long as they use any
  // control in it.
  static Shown Show(const Template& t) {
    Shown shown;
    if (t.isDialog) {
      wxDialog* dialog = wxXmlResource::Get()->LoadDialog(nullptr, t.name);
      shown.root = dialog;
      shown.topLevel.reset(dialog);
      // The client size, without title bar and borders, is what the template's units describe.
      if (dialog != nullptr) shown.loadedSize = dialog->GetClientSize();
    } else {
      auto* frame = new wxFrame(nullptr, wxID_ANY, t.title);
      // Handed over before the panel is loaded, so the frame is released whatever happens next.
      shown.topLevel.reset(frame);
      auto* sheet = new wxNotebook(frame, wxID_ANY);
      // The notebook has to be the parent already at loading, because wxNotebook takes only its
      // own children as pages.
      shown.root = wxXmlResource::Get()->LoadPanel(sheet, t.name);
      if (shown.root != nullptr) {
        // Read before AddPage, since the notebook then resizes the page to its own page area and
        // the size from the template would be lost.
        shown.loadedSize = shown.root->GetSize();
        sheet->AddPage(static_cast<wxPanel*>(shown.root), t.title);
        // Worked from the inside out: the notebook gets the size that leaves a page of the
        // template's size beside its tab and borders, then the frame's client area gets the size
        // of the notebook. The page thus ends up as large as its template says.
        sheet->SetSize(sheet->CalcSizeFromPage(shown.loadedSize));
        frame->SetClientSize(sheet->GetSize());
      }
    }
    // Tests root and not topLevel, because a page that failed to load still has a frame.
    if (shown.root != nullptr) shown.topLevel->Show();
    return shown;
  }

  // Finds a control by its number, or by its resource name where the template gives no number. The
  // stock ids wxID_OK and wxID_CANCEL are not 0 and go the first way. The search starts at the
  // template's root because the same number can stand for another control elsewhere. The result is
  // null if nothing matches.
  static wxWindow* FindControl(wxWindow& root, const ControlRow& row) {
    return row.id != 0 ? root.FindWindow(row.id) : root.FindWindow(row.name);
  }
};

// Each control where its template puts it, with its id, kind, text, style,
// state and list, and nothing in the template that the table does not name.
TEST_F(PageTemplatesTest, TemplatesHoldTheirControlsAtTheirRectangles) {
  // Each template is loaded anew and released before the next one. The EXPECT checks carry on
  // after a mismatch and so report every wrong control in one run, while an ASSERT ends the test,
  // leaving the remaining templates unchecked.
  for (const Template& t : Templates()) {
    SCOPED_TRACE(t.name);
    Shown shown = Show(t);
    ASSERT_NE(shown.root, nullptr);
    wxWindow& root = *shown.root;
    // The window converts its own units, so the check holds for whatever font is in use. If its
    // average character were 8 by 16 pixels, a unit would be 2 by 2 pixels, and 347 by 262 units
    // would be 694 by 524.
    EXPECT_EQ(shown.loadedSize, root.ConvertDialogToPixels(t.units));
    EXPECT_EQ(root.GetId(), t.id);
    // The cast is valid only for roots that came from LoadDialog. A page's title is not checked,
    // since Show itself passes it to the notebook.
    if (t.isDialog) {
      EXPECT_EQ(static_cast<wxDialog&>(root).GetTitle(), t.title);
    }

    // Comparing the names both ways finds a control the table lacks as well as a row the template
    // lacks. Multisets keep repeated names, so two children called alike do not pass for one.
    // GetChildren lists direct children only, which leaves out any windows that a control creates
    // inside itself.
    std::multiset<std::string> childNames;
    for (const wxWindow* child : root.GetChildren()) childNames.insert(child->GetName().utf8_string());
    std::multiset<std::string> rowNames;
    for (const ControlRow& row : t.controls) rowNames.insert(row.name);
    EXPECT_EQ(childNames, rowNames);

    // Filled while the rows are walked and used after them, when the whole dialog has been seen.
    // The pointer refers into the static tables and outlives the loop.
    const ControlRow* defaultRow = nullptr;
    for (const ControlRow& row : t.controls) {
      SCOPED_TRACE(row.name);
      wxWindow* control = FindControl(root, row);
      ASSERT_NE(control, nullptr);
      // FindWindow also searches deeper levels, so the parent is checked separately. It matters
      // for the positions below, which compare only if they are measured from the root and not
      // from a group box.
      EXPECT_EQ(control->GetParent(), &root);
      EXPECT_EQ(control->GetName(), row.name);
      // Without an id of its own a control has one of wx's automatic ids.
      if (row.id != 0) {
        EXPECT_EQ(control->GetId(), row.id);
      } else {
        EXPECT_LT(control->GetId(), 0);
      }
      // Accepts the class itself and classes derived from it, so a specialised button still counts
      // as a button. The class name is added to the message to show what was found.
      EXPECT_TRUE(control->IsKindOf(row.kind)) << control->GetClassInfo()->GetClassName();
      // An edit keeps its contents as its value and not as its label, so it is checked through
      // GetValue. All edits have to be empty right after loading.
      if (row.kind == kEdit) {
        EXPECT_EQ(static_cast<wxTextCtrl*>(control)->GetValue(), "");
      } else {
        EXPECT_EQ(control->GetLabel(), row.label);
      }
      // Position and size are converted separately, each from its own pair of units. Converting
      // the far corner and subtracting could differ by a pixel through rounding.
      EXPECT_EQ(control->GetPosition(), root.ConvertDialogToPixels(row.units.GetPosition()));
      EXPECT_EQ(control->GetSize(), root.ConvertDialogToPixels(row.units.GetSize()));
      // Equality, not a test for the bits being present, is what finds a style that the template
      // sets and the row does not name.
      EXPECT_EQ(control->GetWindowStyleFlag() & StyleMask(row.kind), row.style);
      // This and the next check look at the control's own setting. IsThisEnabled, unlike
      // IsEnabled, does not ask the parents, so a disabled parent could not pass for a disabled
      // control.
      EXPECT_EQ(control->IsShown(), (row.state & kHidden) == 0);
      EXPECT_EQ(control->IsThisEnabled(), (row.state & kDisabled) == 0);
      if (row.state & kDefault) defaultRow = &row;

      // Checks both directions: a row with items must be a wxChoice, and a wxChoice must have
      // items in its row. A choice added to a table without its list therefore fails here and is
      // not passed over.
      auto* list = dynamic_cast<wxChoice*>(control);
      EXPECT_EQ(list != nullptr, !row.items.empty());
      if (list != nullptr) {
        std::vector<std::string> items;
        // Read by index, so the comparison covers the order of the items as well as their texts.
        for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).utf8_string());
        EXPECT_EQ(items, std::vector<std::string>(row.items.begin(), row.items.end()));
        // A freshly loaded list has nothing chosen. Picking an entry is left to whoever fills the
        // page.
        EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
      }
    }
    if (t.isDialog) {
      // Enter presses the default button; a dialog without one has none.
      const wxWindow* expected = defaultRow != nullptr ? FindControl(root, *defaultRow) : nullptr;
      EXPECT_EQ(static_cast<wxDialog&>(root).GetDefaultItem(), expected);
    }
  }
}

// resource_ids.h names each template's numbered controls as the template
// does: the same names with the same numbers, none left out and none extra.
TEST_F(PageTemplatesTest, HeaderNamesEachNumberedControlOfItsTemplate) {
  // Compares name and number pairs as sets: the order in the header does not matter, and a right
  // name with a wrong number shows up as one pair too many on each side.
  for (const Template& t : Templates()) {
    SCOPED_TRACE(t.name);
    std::set<std::pair<std::string, int>> inHeader;
    for (const ResourceName& row : kResourceNames) {
      // The templateId keeps numbers apart that occur in several templates. 1237, for example, is
      // a check box on the HART page and another one on the Alarms page, and each has to be listed
      // under its own template.
      if (row.templateId == t.id) inHeader.emplace(row.name, row.id);
    }
    std::set<std::pair<std::string, int>> inTemplate;
    for (const ControlRow& row : t.controls) {
      // Controls without a number have nothing to list. OK and Cancel have positive ids too, but
      // wx defines those, so they are taken out by name.
      if (row.id > 0 && row.id != wxID_OK && row.id != wxID_CANCEL) inTemplate.emplace(row.name, row.id);
    }
    EXPECT_EQ(inHeader, inTemplate);
    // The way back from number to name, for the template itself.
    EXPECT_EQ(ResourceNameOf(t.id), t.name);
  }
}

TEST_F(PageTemplatesTest, UpperCaseEditsTurnLettersIntoCapitals) {
  // Counts the edits marked kUpper that were really typed into, so that the loop cannot pass by
  // skipping them.
  int upper = 0;
  for (const Template& t : Templates()) {
    Shown shown = Show(t);
    ASSERT_NE(shown.root, nullptr);
    for (const ControlRow& row : t.controls) {
      // Read-only edits take no typing. The others are all tried, not just the marked ones, which
      // proves that ordinary edits leave letters as they are.
      if (row.kind != kEdit || (row.style & wxTE_READONLY) != 0) continue;
      SCOPED_TRACE(row.name);
      auto* edit = dynamic_cast<wxTextCtrl*>(FindControl(*shown.root, row));
      ASSERT_NE(edit, nullptr);
      // Typed as a user types, one key after the other, into an edit that
      // takes input.
      edit->Enable();
      // The letters show whether capitals are forced. The hyphen and the digit show that other
      // characters come through unchanged in both cases.
      guitest::Type(*edit, "ab-1");
      EXPECT_EQ(edit->GetValue(), (row.state & kUpper) != 0 ? "AB-1" : "ab-1");
      upper += (row.state & kUpper) != 0;
    }
  }
  // The two custom labels on the Display page plus the tag and the model number in the device
  // identity dialog. Adding or removing a capital-letter edit means changing this number.
  EXPECT_EQ(upper, 4);
}

// In the compact style every control gets the room it asks for, the hidden
// ones too (they are shown for the measurement, after the picture), and GTK
// has nothing to complain about. One picture per template.
TEST_F(PageTemplatesTest, NoControlIsClipped) {
  // The order of the steps matters for each template: fill the grid, wait until drawn, take the
  // picture, and only then show the hidden controls and measure. Shown earlier, the hidden ones
  // would cover others in the picture.
  for (const Template& t : Templates()) {
    SCOPED_TRACE(t.name);
    // Created before the window, so that complaints made while the controls are being built are
    // among those looked at below.
    guitest::GtkWarnings warnings;
    Shown shown = Show(t);
    ASSERT_NE(shown.root, nullptr);
    for (const ControlRow& row : t.controls) {
      // The curve as a cleared table has it.
      auto* grid = dynamic_cast<CQIIFloatGrid*>(FindControl(*shown.root, row));
      if (grid == nullptr) continue;
      // The row count comes first so that row 2 is visible. Row 1 is not set and shows zeros,
      // which gives the points 0, 0 and 100, 100.
      grid->SetRowCount(2);
      grid->SetCell(2, 1, 100.0f);
      grid->SetCell(2, 2, 100.0f);
    }
    // Without this wait the picture could be taken of a window that has not been painted yet.
    ASSERT_TRUE(guitest::WaitUntilDrawn(*shown.topLevel));
    // An empty result means that no picture was saved.
    EXPECT_FALSE(guitest::SaveScreenshot(*shown.topLevel, t.screenshot).empty());

    for (const ControlRow& row : t.controls) {
      if (row.state & kHidden) FindControl(*shown.root, row)->Show();
    }
    // Lets the layout and size requests caused by showing the controls run, so that the
    // measurements below see settled sizes.
    guitest::ProcessPendingAndIdle();
    for (const ControlRow& row : t.controls) {
      SCOPED_TRACE(row.name);
      wxWindow* control = FindControl(*shown.root, row);
      ASSERT_NE(control, nullptr);
      // The grid and the multi-line edits can scroll, so contents larger than the control are
      // normal for them and say nothing about clipping.
      if (row.kind == kGrid || (row.style & wxTE_MULTILINE) != 0) continue;
      // Returns an empty text when all is well. Comparing with "" and not testing for empty puts
      // the description of the problem into the failure message.
      EXPECT_EQ(guitest::Clipping(*control, guitest::LabelText::Wrapped), "");
    }
    // Checked last, so it covers building, drawing and showing the hidden controls. The message
    // after << is evaluated only if the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(warnings.messages().empty()) << warnings.messages().front();
  }
}

// The float grid on its own, in a frame.
class PageTemplatesFloatGridTest : public testing::Test {
 protected:
  // Builds a new frame and grid for each test. The grid is constructed directly and not from a
  // template, so no XML handler is needed here.
  void SetUp() override {
    if (!guitest::GuiRunning()) GTEST_SKIP() << "no GUI";
    ApplyCompactControlStyle();
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid");
    // The id is that of the grid on the Custom Curve page. The tests expect the same number back
    // in the change events. The frame is the parent and deletes the grid.
    grid_ = new CQIIFloatGrid(frame_, 1162, wxDefaultPosition, wxSize(268, 500));
    frame_->SetClientSize(grid_->GetSize());
    // Bound to the frame and not to the grid, so a recorded change also proves that the event
    // travels up to the parent, which is where a page would handle it.
    frame_->Bind(EVT_FLOAT_GRID_VALUE_CHANGED, [this](FloatGridEvent& event) {
      changes_.push_back({event.GetId(), event.GetRow(), event.GetColumn(), event.GetValue()});
    });
    frame_->Show();
    ASSERT_TRUE(guitest::WaitUntilDrawn(*frame_));
  }

  void TearDown() override {
    // gtest calls TearDown after a skipped SetUp as well, and then no frame was made.
    if (frame_ != nullptr) frame_->Destroy();
  }

  // Types `text` into a cell (rows and columns from 1) as a user would,
  // ending the edit as Enter does.
  void Type(int row, int column, const wxString& text) {
    // The cells are counted from 1 in the test and from 0 in wxGrid, hence the subtraction here
    // and in the editor lookup.
    grid_->SetGridCursor(row - 1, column - 1);
    grid_->EnableCellEditControl();
    // An ASSERT in a helper leaves only the helper. The test that called Type goes on, and its own
    // checks on the changes and the cells then fail too.
    ASSERT_TRUE(grid_->IsCellEditControlShown());
    // GetCellEditor adds a reference for the caller, which DecRef gives back. The edit window is
    // used after that, and it survives because the grid still holds its own reference to the
    // editor.
    wxGridCellEditor* editor = grid_->GetCellEditor(row - 1, column - 1);
    auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetWindow());
    editor->DecRef();
    ASSERT_NE(edit, nullptr);
    // Replaces the whole contents of the cell, so the old value does not mix with the new text.
    edit->SetValue(text);
    // Ends the edit by taking over the text, which is the moment the grid checks it and either
    // reports the change or refuses it.
    grid_->DisableCellEditControl();
    guitest::ProcessPendingAndIdle();
  }

  // A change event reduced to plain values, since the event object is gone once the handler
  // returns. Row and column count from 1. The comparison is exact, also for the float, so the
  // tests type numbers such as 2.5 that a float holds exactly.
  struct Change {
    int id;
    int row;
    int column;
    float value;
    bool operator==(const Change&) const = default;
  };

  wxFrame* frame_ = nullptr;
  CQIIFloatGrid* grid_ = nullptr;
  // Collects in order of arrival and is never cleared within a test. gtest makes a new fixture
  // object for each test, so it starts out empty.
  std::vector<Change> changes_;
};

TEST_F(PageTemplatesFloatGridTest, ShowsValuesAsPercentF) {
  struct Case {
    float value;
    const char* shown;
  };
  // The long values show float precision, not a formatting slip. Near 123456 floats are 1/128
  // apart, so 123456.789 is stored as 123456.7890625 and prints as .789062. Near 1e13 they are
  // 1048576 apart, and the closest one is 9999999827968. A tiny negative number rounds to zero but
  // keeps its sign.
  for (const Case& c :
       {Case{0.0f, "0.000000"}, Case{1.5f, "1.500000"}, Case{-2.25f, "-2.250000"}, Case{100.0f, "100.000000"},
        Case{0.1f, "0.100000"}, Case{1e7f, "10000000.000000"}, Case{123456.789f, "123456.789062"},
        Case{-0.0000004f, "-0.000000"}, Case{1e13f, "9999999827968.000000"}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(CQIIFloatGrid::FormatValue(c.value), c.shown);
  }
  grid_->SetRowCount(2);
  ASSERT_TRUE(grid_->SetCell(2, 2, -7.25f));
  // SetCell counts from 1 and wxGrid from 0, so cell 2, 2 is 1, 1 here. The next line shows that a
  // cell nobody has set reads as zero and is not blank.
  EXPECT_EQ(grid_->GetCellValue(1, 1), "-7.250000");
  EXPECT_EQ(grid_->GetCellValue(0, 0), "0.000000");
  EXPECT_EQ(grid_->GetColLabelValue(0), "X");
  EXPECT_EQ(grid_->GetColLabelValue(1), "Y");
}

TEST_F(PageTemplatesFloatGridTest, ReadsNumbersWithAPointAndNothingElse) {
  struct Case {
    const char* text;
    bool read;
    float value = 0.0f;
  };
  // The accepted texts allow blanks around the number, a single sign, a leading point and an
  // exponent. Among the refused ones are forms that C's strtod would take, "inf", "nan" and
  // "0x10", and 1e39, which is a valid number but above the largest float, about 3.4e38.
  for (const Case& c : {Case{"1.5", true, 1.5f},
                        Case{" 2.25 ", true, 2.25f},
                        Case{"+3", true, 3.0f},
                        Case{"-0.5", true, -0.5f},
                        Case{".5", true, 0.5f},
                        Case{"1e3", true, 1000.0f},
                        Case{"100.000000", true, 100.0f},
                        Case{"", false},
                        Case{"  ", false},
                        Case{"abc", false},
                        Case{"1,5", false},
                        Case{"1.5x", false},
                        Case{"1 5", false},
                        Case{"inf", false},
                        Case{"nan", false},
                        Case{"1e39", false},
                        Case{"+-1", false},
                        Case{"--1", false},
                        Case{"+", false},
                        Case{"0x10", false}}) {
    SCOPED_TRACE(c.text);
    // A marker that none of the cases yields. If the text is refused the variable must still hold
    // 42, so a caller can keep its old value without making a copy.
    float value = 42.0f;
    EXPECT_EQ(CQIIFloatGrid::ParseValue(c.text, value), c.read);
    EXPECT_EQ(value, c.read ? c.value : 42.0f);
  }
}

TEST_F(PageTemplatesFloatGridTest, CellsAreRowsFrom1AndTwoColumns) {
  grid_->SetRowCount(3);
  EXPECT_EQ(grid_->GetNumberCols(), 2);
  ASSERT_TRUE(grid_->SetCell(1, 1, 1.5f));
  ASSERT_TRUE(grid_->SetCell(3, 2, 9.0f));
  EXPECT_EQ(grid_->GetCell(1, 1), 1.5f);
  EXPECT_EQ(grid_->GetCell(3, 2), 9.0f);
  // Beside a cell that was set, to show that setting column 1 leaves column 2 at zero.
  EXPECT_EQ(grid_->GetCell(1, 2), 0.0f);
  EXPECT_EQ(grid_->GetCellValue(2, 1), "9.000000");
  // One step outside each limit, plus a negative row: rows run from 1 to 128 and columns from 1 to
  // 2. Outside them SetCell reports false and GetCell gives 0, so a zero alone does not tell a bad
  // position from an empty cell. The first pair fixes the element type, which lets the others be
  // bare braces.
  for (const auto& [row, column] : {std::pair{0, 1}, {1, 0}, {1, 3}, {129, 1}, {-1, 2}}) {
    SCOPED_TRACE(testing::Message() << row << ", " << column);
    EXPECT_FALSE(grid_->SetCell(row, column, 5.0f));
    EXPECT_EQ(grid_->GetCell(row, column), 0.0f);
  }
  // Three rows are shown, yet row 128 can be set and read. The limit is the size of the table and
  // not the number of visible rows.
  EXPECT_TRUE(grid_->SetCell(128, 2, 4.0f));
  EXPECT_EQ(grid_->GetCell(128, 2), 4.0f);
}

// A row hidden by a smaller count shows its values again when it comes back,
// and the count stays within the curve table.
TEST_F(PageTemplatesFloatGridTest, RowCountKeepsTheValuesOfRowsItHides) {
  // Sets a value in row 4, hides rows 3 and 4, writes to row 3 while it is hidden, then shows five
  // rows. Both values have to appear, and row 5, never set, has to show zero.
  grid_->SetRowCount(4);
  ASSERT_TRUE(grid_->SetCell(4, 1, 5.0f));
  grid_->SetRowCount(2);
  EXPECT_EQ(grid_->GetRowCount(), 2);
  // Read through the grid's own GetCell, which still answers for a hidden row. GetCellValue asks
  // wxGrid, which no longer has that row, so the displayed text is checked only after the rows are
  // back.
  EXPECT_EQ(grid_->GetCell(4, 1), 5.0f);
  ASSERT_TRUE(grid_->SetCell(3, 2, 6.5f));  // while hidden
  grid_->SetRowCount(5);
  EXPECT_EQ(grid_->GetCellValue(3, 0), "5.000000");
  EXPECT_EQ(grid_->GetCellValue(2, 1), "6.500000");
  EXPECT_EQ(grid_->GetCellValue(4, 1), "0.000000");
  EXPECT_EQ(grid_->GetRowLabelValue(4), "5");

  // Counts are brought into the range 0 to 128, so 500 and 129 both give 128, and -4 gives 0. The
  // last pair goes from no rows back to two, showing that an empty grid can grow again.
  for (const auto& [asked, shown] : {std::pair{500, 128}, {129, 128}, {128, 128}, {-4, 0}, {0, 0}, {2, 2}}) {
    SCOPED_TRACE(asked);
    grid_->SetRowCount(asked);
    EXPECT_EQ(grid_->GetNumberRows(), shown);
  }
  // Covers all the calls above. A page that fills the grid from code therefore does not get its
  // own values back as if the user had typed them.
  EXPECT_TRUE(changes_.empty()) << "only the user's edits are reported";
}

// However many rows, the two columns share the width beside the row labels
// and need no scrolling sideways.
TEST_F(PageTemplatesFloatGridTest, ColumnsFillTheWidth) {
  // Two rows fit into the height, while 128 need a vertical scroll bar, which can take width from
  // the client area. The columns have to fit in both cases.
  for (const int rows : {2, 128}) {
    SCOPED_TRACE(rows);
    grid_->SetRowCount(rows);
    // Gives the grid the chance to lay out its columns again after the row count changed.
    guitest::ProcessPendingAndIdle();
    const int width = grid_->GetClientSize().x - grid_->GetRowLabelSize();
    // The sum may fall short by one pixel but must not exceed the width, as that would bring up
    // the horizontal scroll bar. An odd width cannot be halved evenly: 201 may be split into 100
    // and 101, or into 100 and 100 with a pixel left over. The last check allows the columns that
    // one pixel of difference.
    EXPECT_LE(width - 1, grid_->GetColSize(0) + grid_->GetColSize(1));
    EXPECT_LE(grid_->GetColSize(0) + grid_->GetColSize(1), width);
    EXPECT_LE(std::abs(grid_->GetColSize(0) - grid_->GetColSize(1)), 1);
  }
  // Taken after the loop, so it shows the grid with the 128 rows of the last pass.
  EXPECT_FALSE(guitest::SaveScreenshot(*frame_, "float_grid_128_rows").empty());
}

TEST_F(PageTemplatesFloatGridTest, UserEditReportsRowColumnAndValueToTheParent) {
  grid_->SetRowCount(3);
  Type(2, 2, "2.5");
  // Exactly one event for one edit, with the grid's id and the row and column counted from 1. The
  // following lines check that the value is both stored and shown in the grid's own format, not as
  // it was typed.
  EXPECT_EQ(changes_, (std::vector<Change>{{1162, 2, 2, 2.5f}}));
  EXPECT_EQ(grid_->GetCell(2, 2), 2.5f);
  EXPECT_EQ(grid_->GetCellValue(1, 1), "2.500000");

  Type(3, 1, "-40");
  // Has to stop the test on failure, because back() on an empty vector is undefined.
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_.back(), (Change{1162, 3, 1, -40.0f}));
  EXPECT_EQ(grid_->GetCellValue(2, 0), "-40.000000");
}

// Refused with the framework's prompt, as an edit's exchange refuses it.
TEST_F(PageTemplatesFloatGridTest, TextThatIsNoNumberIsRefusedAndLeavesTheCell) {
  grid_->SetRowCount(2);
  ASSERT_TRUE(grid_->SetCell(1, 2, 3.0f));
  // One text for each way to go wrong: letters, nothing at all, a decimal comma, and a number too
  // large for a float. The cell starts at 3 and must be unchanged after each of them.
  for (const char* text : {"abc", "", "3,5", "1e40"}) {
    SCOPED_TRACE(text);
    // A new recorder for each text, so the count of one box below refers to this edit alone.
    guitest::DialogRecorder dialogs;
    // The answer is arranged before typing, because the box opens while Type is ending the edit
    // and the call could not return until it is answered.
    dialogs.Expect(guitest::Answer::Button(IDOK));
    Type(1, 2, text);
    // Guards the access to element 0, and also makes sure that the refusal prompts once and not
    // twice for one edit.
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Enter a number.");
    EXPECT_EQ(dialogs.Records()[0].caption, res::LoadProgramString(res::IDS_APP_TITLE));
    EXPECT_EQ(dialogs.Records()[0].boxType, UINT{MB_OK | MB_ICONEXCLAMATION});
    // The stored value and the displayed text are separate checks: a refused text must neither
    // reach the table nor stay visible in the cell.
    EXPECT_EQ(grid_->GetCell(1, 2), 3.0f);
    EXPECT_EQ(grid_->GetCellValue(0, 1), "3.000000");
  }
  // Looked at after all four texts, so a refused edit never tells the parent about a change.
  EXPECT_TRUE(changes_.empty());
}

}  // namespace
