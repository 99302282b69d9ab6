// The program's resource ids: templates, their controls, menu and toolbar
// commands, bitmaps and string-table entries, each with the number the
// program has always given it.
//
// Each symbolic name is also the XRC name of its object (name="IDC_TAG").
// InitProgramResources() registers every name with its id, so XRCID("IDC_TAG")
// is res::IDC_TAG and a loaded form's control is found by name or by id:
// form->FindWindow(res::IDC_TAG).
//
// The id is the number itself below 32768, which holds for every template
// and control (IDC_TAG is 1203). wx refuses menu ids of 32768 and above, so
// the commands and strings from 32768 on have their number less 30000 as id
// (ID_FILE_NEW, number 57600, is 27600; ID_UPLOAD, 32785, is 2785): clear of
// the controls and of wx's own ids (4999 to 5999). Code uses the constants,
// never the bare numbers; kResourceNames has both.
//
// The push buttons OK and Cancel are wx's wxID_OK and wxID_CANCEL, which wx
// dialogs close with.
#pragma once

#include <span>
#include <string_view>

// X(name, resource number), in number order.
#define TEP_RESOURCE_IDS(X)                                                    \
  /* templates */                                                             \
  X(IDD_ABOUT, 100)                                                           \
  X(IDD_MAIN_FORM, 101)                                                       \
  X(IDD_MAKER, 140)                                                           \
  X(IDD_SELECT_MODEL, 161)                                                    \
  X(IDD_COM_PORT, 162)                                                        \
  /* menu, toolbar, accelerators, icon and document string of the frame */    \
  X(IDR_MAINFRAME, 128)                                                       \
  /* bitmaps */                                                               \
  X(IDB_LED_DARK_GREEN, 136)                                                  \
  X(IDB_LED_BRIGHT_GREEN, 137)                                                \
  X(IDB_LED_RED, 138)                                                         \
  X(IDB_LED_YELLOW, 139)                                                      \
  X(IDB_MAKER, 160)                                                           \
  X(IDB_BANNER, 164)                                                          \
  /* controls of the main form */                                             \
  X(IDC_SHEET_PLACE, 1000)                                                    \
  X(IDC_PROGRAM_STATUS, 1001)                                                 \
  X(IDC_TEP_STATUS, 1002)                                                     \
  X(IDC_COMMS_STATUS, 1048)                                                   \
  X(IDC_LED_DARK_GREEN, 1049)                                                 \
  X(IDC_LED_BRIGHT_GREEN, 1050)                                               \
  X(IDC_LED_RED, 1051)                                                        \
  X(IDC_LED_YELLOW, 1052)                                                     \
  X(IDC_DISPLAYED_DATA, 1086)                                                 \
  X(IDC_PROGRESS, 1164)                                                       \
  X(IDC_TEP_INFO, 1172)                                                       \
  X(IDC_TAG, 1203)                                                            \
  /* controls of the model selection dialog */                                \
  X(IDC_TWO_ANALOG_OUTPUTS, 1368)                                             \
  X(IDC_THREE_ANALOG_OUTPUTS, 1369)                                           \
  X(IDC_MODBUS, 1370)                                                         \
  X(IDC_MODBUS_ONE_ANALOG_OUTPUT, 1371)                                       \
  X(IDC_ONE_DPDT_RELAY, 1372)                                                 \
  X(IDC_TWO_SPDT_RELAYS, 1373)                                                \
  X(IDC_NO_RELAYS, 1375)                                                      \
  /* controls of the COM port dialog and the About box */                    \
  X(IDC_PORT, 1386)                                                           \
  X(IDC_PORT_SPIN, 1387)                                                      \
  X(IDC_VERSION, 1388)                                                        \
  /* the program's commands */                                                \
  X(ID_TRANSFER_UPLOAD, 32771)                                                \
  X(ID_TRANSFER_DOWNLOAD, 32772)                                              \
  X(ID_COM_PORT_1, 32773)                                                     \
  X(ID_COM_PORT_2, 32774)                                                     \
  X(ID_COM_PORT_3, 32775)                                                     \
  X(ID_COM_PORT_4, 32776)                                                     \
  X(ID_MONITORING_MONITOR, 32777)                                             \
  X(ID_MONITORING_STOP, 32778)                                                \
  X(ID_TEP_MANUAL, 32779)                                                     \
  X(ID_QUILLON_INDUSTRIES, 32780)                                             \
  X(ID_DOWNLOAD, 32782)                                                       \
  X(ID_MONITOR, 32783)                                                        \
  X(ID_STOP, 32784)                                                           \
  X(ID_UPLOAD, 32785)                                                         \
  X(ID_STOP_MONITORING, 32786)                                                \
  X(ID_MONITOR_HART, 32787)                                                   \
  X(ID_DEFAULT_CONFIGURATION, 32788)                                          \
  X(ID_DEFAULT_CALIBRATION, 32789)                                            \
  X(ID_SET_TEP_ID, 32790)                                                     \
  X(ID_MONITOR_HART_2, 32791)                                                 \
  X(ID_QUICK_SET_HART, 32794)                                                 \
  X(ID_QUICK_SET_ALARM_MODE, 32795)                                           \
  X(ID_QUICK_SET_DISPLAY, 32797)                                              \
  X(ID_QUICK_SET_TAG_PROMPT, 32798)                                           \
  X(ID_QUICK_SET_TAG, 32799)                                                  \
  X(ID_QUICK_SET_ALARMS, 32802)                                               \
  X(ID_AOM_CONTROL, 32804)                                                    \
  X(ID_SET_TEP_ID_2, 32806)                                                   \
  X(ID_COM_PORT_SPECIFY, 32809)                                               \
  /* the framework's commands and strings */                                  \
  X(IDS_APP_TITLE, 57344)                                                     \
  X(IDS_IDLE_MESSAGE, 57345)                                                  \
  X(ID_FILE_NEW, 57600)                                                       \
  X(ID_FILE_OPEN, 57601)                                                      \
  X(ID_FILE_SAVE, 57603)                                                      \
  X(ID_FILE_SAVE_AS, 57604)                                                   \
  X(ID_FILE_PRINT_SETUP, 57606)                                               \
  X(ID_FILE_PRINT, 57607)                                                     \
  X(ID_FILE_PRINT_DIRECT, 57608)                                              \
  X(ID_FILE_PRINT_PREVIEW, 57609)                                             \
  X(ID_FILE_MRU_FILE1, 57616)                                                 \
  X(ID_FILE_MRU_LAST, 57631)                                                  \
  X(ID_EDIT_COPY, 57634)                                                      \
  X(ID_EDIT_CUT, 57635)                                                       \
  X(ID_EDIT_PASTE, 57637)                                                     \
  X(ID_EDIT_UNDO, 57643)                                                      \
  X(ID_APP_ABOUT, 57664)                                                      \
  X(ID_APP_EXIT, 57665)                                                       \
  X(ID_NEXT_PANE, 57680)                                                      \
  X(ID_PREV_PANE, 57681)                                                      \
  X(IDS_INDICATOR_CAPS, 59137)                                                \
  X(IDS_INDICATOR_NUM, 59138)                                                 \
  X(IDS_INDICATOR_SCRL, 59139)                                                \
  X(ID_VIEW_TOOLBAR, 59392)                                                   \
  X(ID_VIEW_STATUS_BAR, 59393)                                                \
  X(IDS_MUST_BE_IDLE, 61447)

namespace res {

inline constexpr int kFirstShiftedNumber = 32768;
inline constexpr int kNumberShift = 30000;

// The wx id of resource number `number`.
constexpr int WxId(int number) { return number >= kFirstShiftedNumber ? number - kNumberShift : number; }

#define TEP_RESOURCE_ID_CONSTANT(name, number) inline constexpr int name = WxId(number);
TEP_RESOURCE_IDS(TEP_RESOURCE_ID_CONSTANT)
#undef TEP_RESOURCE_ID_CONSTANT

struct ResourceName {
  std::string_view name;
  int id;      // the wx id
  int number;  // the resource number
};

#define TEP_RESOURCE_ID_ROW(name, number) ResourceName{#name, WxId(number), number},
inline constexpr ResourceName kResourceNames[] = {TEP_RESOURCE_IDS(TEP_RESOURCE_ID_ROW)};
#undef TEP_RESOURCE_ID_ROW

// wx takes menu and window ids below 32768, keeps 4999 to 5999 for its own,
// and a name must not share its id with another.
constexpr bool IdsFitWx() {
  for (const ResourceName& row : kResourceNames) {
    if (row.id <= 0 || row.id >= kFirstShiftedNumber || (row.id >= 4999 && row.id <= 5999)) return false;
    for (const ResourceName& other : kResourceNames) {
      if (&other != &row && other.id == row.id) return false;
    }
  }
  return true;
}
static_assert(IdsFitWx());

// The symbolic name of wx id `id`, or an empty view when the table has none.
constexpr std::string_view ResourceNameOf(int id) {
  for (const ResourceName& row : kResourceNames) {
    if (row.id == id) return row.name;
  }
  return {};
}

}  // namespace res
