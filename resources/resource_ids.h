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

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string_view>

// X(name, resource number), in number order.
// clang-format off
#define TEP_RESOURCE_IDS(X)                                                    \
  /* templates */                                                             \
  X(IDD_ABOUT, 100)                                                           \
  X(IDD_MAIN_FORM, 101)                                                       \
  X(IDD_PAGE_HART, 130)                                                       \
  X(IDD_PAGE_SCALING, 131)                                                    \
  X(IDD_PAGE_DISPLAY, 132)                                                    \
  X(IDD_PAGE_ALARMS, 133)                                                     \
  X(IDD_PAGE_ANALOG_OUTPUTS, 134)                                             \
  X(IDD_PAGE_MODBUS, 135)                                                     \
  X(IDD_MAKER, 140)                                                           \
  X(IDD_PAGE_CUSTOM_CURVE, 143)                                               \
  X(IDD_TEP_DEVICE_ID, 153)                                                   \
  X(IDD_AO_TRIM, 154)                                                         \
  X(IDD_AOM_CONTROL, 157)                                                     \
  X(IDD_HART_LONG_ADDRESS, 158)                                               \
  X(IDD_ADDITIONAL_STATUS_BITS, 159)                                          \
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
  /* commands the pages handle that no control sends */                       \
  X(IDC_QUICK_SET_CUSTOM_LABEL, 1046)                                         \
  X(IDC_MONITOR_VARIABLES, 1073)                                              \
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

// The controls of the configuration pages and of the dialogs they open:
// X(template, name, number), by template, in number order within each. A
// number names a control only within its template, as these templates have
// always been numbered: 1025 is the HART page's retries edit and the Alarms
// page's second Fail Safe box, and the pages reach ranges of controls by
// number (the Custom Curve page's source radios are 1026 + source). Look a
// control up in its own template: page->FindWindow(res::IDC_HART_RETRIES).
#define TEP_PAGE_CONTROL_IDS(X)                                                \
  /* controls of the HART page */                                              \
  X(IDD_PAGE_HART, IDC_HART_ADDRESS, 1018)                                     \
  X(IDD_PAGE_HART, IDC_HART_RETRIES, 1025)                                     \
  X(IDD_PAGE_HART, IDC_HART_QUICK_SET, 1047)                                   \
  X(IDD_PAGE_HART, IDC_HART_PV, 1054)                                          \
  X(IDD_PAGE_HART, IDC_HART_SV, 1055)                                          \
  X(IDD_PAGE_HART, IDC_HART_DEVICE_STATUS, 1056)                               \
  X(IDD_PAGE_HART, IDC_HART_RESPONSE_CODE, 1057)                               \
  X(IDD_PAGE_HART, IDC_HART_DEVICE_STATUS_HEX, 1058)                           \
  X(IDD_PAGE_HART, IDC_HART_TV, 1059)                                          \
  X(IDD_PAGE_HART, IDC_HART_QV, 1060)                                          \
  X(IDD_PAGE_HART, IDC_HART_LOOP_CURRENT, 1061)                                \
  X(IDD_PAGE_HART, IDC_MONITOR_HART, 1062)                                     \
  X(IDD_PAGE_HART, IDC_PRIMARY_MASTER, 1066)                                   \
  X(IDD_PAGE_HART, IDC_SECONDARY_MASTER, 1067)                                 \
  X(IDD_PAGE_HART, IDC_HART_QUICK_READ, 1074)                                  \
  X(IDD_PAGE_HART, IDC_HART_DEVICE_INFO, 1186)                                 \
  X(IDD_PAGE_HART, IDC_MASTER_MODE_GROUP, 1187)                                \
  X(IDD_PAGE_HART, IDC_SENSOR_RANGE, 1211)                                     \
  X(IDD_PAGE_HART, IDC_SENSOR_LIMITS, 1212)                                    \
  X(IDD_PAGE_HART, IDC_HART_RETRIES_LABEL, 1235)                               \
  X(IDD_PAGE_HART, IDC_AUTO_CLEAR_STATUS, 1237)                                \
  X(IDD_PAGE_HART, IDC_CONFIG_CHANGED_GROUP, 1238)                             \
  X(IDD_PAGE_HART, IDC_NORMAL_MODE, 1287)                                      \
  X(IDD_PAGE_HART, IDC_BURST_MODE, 1288)                                       \
  X(IDD_PAGE_HART, IDC_LISTEN_PASSIVE, 1289)                                   \
  X(IDD_PAGE_HART, IDC_LISTEN_SPECIFIED_SLAVE, 1290)                           \
  X(IDD_PAGE_HART, IDC_SET_SLAVE_ADDRESS, 1296)                                \
  X(IDD_PAGE_HART, IDC_LISTEN_TIMEOUT_LABEL, 1297)                             \
  X(IDD_PAGE_HART, IDC_LISTEN_TIMEOUT, 1298)                                   \
  X(IDD_PAGE_HART, IDC_HART_ADDRESS_LABEL, 1299)                               \
  /* controls of the Scaling page */                                           \
  X(IDD_PAGE_SCALING, IDC_SCALED_SV_FULL, 1022)                                \
  X(IDD_PAGE_SCALING, IDC_PV_VALUE, 1068)                                      \
  X(IDD_PAGE_SCALING, IDC_PV_FULL, 1069)                                       \
  X(IDD_PAGE_SCALING, IDC_PV_ZERO, 1070)                                       \
  X(IDD_PAGE_SCALING, IDC_SCALED_PV_VALUE, 1071)                               \
  X(IDD_PAGE_SCALING, IDC_SV_VALUE, 1076)                                      \
  X(IDD_PAGE_SCALING, IDC_SV_FULL, 1077)                                       \
  X(IDD_PAGE_SCALING, IDC_SV_ZERO, 1078)                                       \
  X(IDD_PAGE_SCALING, IDC_SCALED_SV_VALUE, 1079)                               \
  X(IDD_PAGE_SCALING, IDC_TV_VALUE, 1080)                                      \
  X(IDD_PAGE_SCALING, IDC_TV_FULL, 1081)                                       \
  X(IDD_PAGE_SCALING, IDC_TV_ZERO, 1082)                                       \
  X(IDD_PAGE_SCALING, IDC_SCALED_TV_VALUE, 1083)                               \
  X(IDD_PAGE_SCALING, IDC_QV_VALUE, 1084)                                      \
  X(IDD_PAGE_SCALING, IDC_QV_FULL, 1085)                                       \
  X(IDD_PAGE_SCALING, IDC_QV_ZERO, 1086)                                       \
  X(IDD_PAGE_SCALING, IDC_SCALED_QV_VALUE, 1087)                               \
  X(IDD_PAGE_SCALING, IDC_SCALED_PV_ZERO, 1196)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_PV_FULL, 1197)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_SV_ZERO, 1198)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_TV_ZERO, 1199)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_TV_FULL, 1200)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_QV_ZERO, 1201)                                \
  X(IDD_PAGE_SCALING, IDC_SCALED_QV_FULL, 1202)                                \
  X(IDD_PAGE_SCALING, IDC_PV_GROUP, 1231)                                      \
  X(IDD_PAGE_SCALING, IDC_SV_GROUP, 1232)                                      \
  X(IDD_PAGE_SCALING, IDC_TV_GROUP, 1233)                                      \
  X(IDD_PAGE_SCALING, IDC_QV_GROUP, 1234)                                      \
  /* controls of the Display page */                                           \
  X(IDD_PAGE_DISPLAY, IDC_DISPLAY_QUICK_SET, 1035)                             \
  X(IDD_PAGE_DISPLAY, IDC_CUSTOM_LABEL1, 1045)                                 \
  X(IDD_PAGE_DISPLAY, IDC_DISPLAY1_SOURCE, 1177)                               \
  X(IDD_PAGE_DISPLAY, IDC_USE_CUSTOM_LABEL1, 1178)                             \
  X(IDD_PAGE_DISPLAY, IDC_USE_CUSTOM_LABEL2, 1179)                             \
  X(IDD_PAGE_DISPLAY, IDC_TEST_DISPLAY, 1180)                                  \
  X(IDD_PAGE_DISPLAY, IDC_DECIMAL_PLACES_SPIN, 1181)                           \
  X(IDD_PAGE_DISPLAY, IDC_DECIMAL_PLACES, 1182)                                \
  X(IDD_PAGE_DISPLAY, IDC_TOGGLE_DISPLAYS, 1188)                               \
  X(IDD_PAGE_DISPLAY, IDC_DISPLAY2_SOURCE, 1189)                               \
  X(IDD_PAGE_DISPLAY, IDC_CUSTOM_LABEL2, 1250)                                 \
  /* controls of the Alarms page */                                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TRIP_POINT, 1005)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_DEAD_BAND, 1006)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_DELAY, 1007)                                   \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_HIGH, 1008)                                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_LOW, 1009)                                     \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_FAIL_SAFE, 1010)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_DEVICE_MALFUNCTION, 1011)                      \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_ADDITIONAL_STATUS, 1014)                       \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_PV_OUTPUT_SATURATED, 1015)                     \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_NON_PV_OUT_OF_LIMITS, 1016)                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_PV_OUT_OF_LIMITS, 1017)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TRIP_POINT, 1020)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_DEAD_BAND, 1021)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_DELAY, 1022)                                   \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_HIGH, 1023)                                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_LOW, 1024)                                     \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_FAIL_SAFE, 1025)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_DEVICE_MALFUNCTION, 1026)                      \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_CONFIG_CHANGED, 1027)                          \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_COLD_START, 1028)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_ADDITIONAL_STATUS, 1029)                       \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_PV_OUTPUT_SATURATED, 1030)                     \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_NON_PV_OUT_OF_LIMITS, 1031)                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_PV_OUT_OF_LIMITS, 1032)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARMS_READ, 1156)                                    \
  X(IDD_PAGE_ALARMS, IDC_ALARMS_QUICK_SET, 1157)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_SOURCE, 1158)                                  \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_SOURCE, 1159)                                  \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_LATCHING, 1183)                                \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_LATCHING, 1184)                                \
  X(IDD_PAGE_ALARMS, IDC_CLEAR_ALARMS, 1185)                                   \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_SOURCE_LABEL, 1190)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_SOURCE_LABEL, 1191)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TRIP_POINT_LABEL, 1192)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TRIP_POINT_LABEL, 1193)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_DEAD_BAND_LABEL, 1194)                         \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_DEAD_BAND_LABEL, 1195)                         \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_GROUP, 1223)                                   \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_GROUP, 1224)                                   \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TYPE_FRAME, 1225)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_BOTTOM_FRAME, 1226)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_DELAY_LABEL, 1227)                             \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TYPE_FRAME, 1228)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_BOTTOM_FRAME, 1229)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_DELAY_LABEL, 1230)                             \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_OUTPUT_FIXED, 1236)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_OUTPUT_FIXED, 1237)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_CONFIG_CHANGED, 1251)                          \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_COLD_START, 1258)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_FIELD_DEVICE_FAULT, 1300)                      \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TRIP, 1301)                                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TEP_FAULT, 1302)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_FIELD_DEVICE_FAULT, 1304)                      \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TRIP, 1305)                                    \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TEP_FAULT, 1306)                               \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_WIDE_FRAME, 1308)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_STATUS_FRAME, 1309)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_EDIT_STATUS_BITS, 1310)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_STATUS_BITS_LABEL, 1311)                       \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_TRIP_FRAME, 1312)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_EDIT_STATUS_BITS, 1313)                        \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_STATUS_BITS_LABEL, 1314)                       \
  X(IDD_PAGE_ALARMS, IDC_ALARM1_WIDE_FRAME, 1315)                              \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_STATUS_FRAME, 1316)                            \
  X(IDD_PAGE_ALARMS, IDC_ALARM2_TRIP_FRAME, 1317)                              \
  /* controls of the Analog Outputs page */                                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_OUTPUT_LOW, 1088)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_OUTPUT_HIGH, 1089)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_OUTPUT_HIGH, 1090)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_SOURCE_LOW, 1091)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_OUTPUT_LOW, 1092)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_OUTPUT_HIGH, 1093)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_SOURCE_LOW, 1094)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_SOURCE_HIGH, 1095)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_CURRENT, 1096)                            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_OUTPUT_LOW, 1097)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_QUICK_SET, 1098)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_TRIM, 1099)                               \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_SOURCE_HIGH, 1100)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_CURRENT, 1101)                            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_QUICK_SET, 1102)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_TRIM, 1103)                               \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_SOURCE_LOW, 1104)                         \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_SOURCE_HIGH, 1105)                        \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_CURRENT, 1106)                            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_QUICK_SET, 1107)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_TRIM, 1108)                               \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_SOURCE_GROUP, 1215)                       \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_INPUT_RANGE_GROUP, 1216)                  \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_OUTPUT_RANGE_GROUP, 1217)                 \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_CURRENT_GROUP, 1218)                      \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_MODE_GROUP, 1219)                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_GROUP, 1220)                              \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_INPUT_TO, 1221)                           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_OUTPUT_TO, 1222)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_GROUP, 1239)                              \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_GROUP, 1240)                              \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_INPUT_RANGE_GROUP, 1241)                  \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_INPUT_RANGE_GROUP, 1242)                  \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_OUTPUT_RANGE_GROUP, 1243)                 \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_OUTPUT_RANGE_GROUP, 1244)                 \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_CURRENT_GROUP, 1245)                      \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_CURRENT_GROUP, 1246)                      \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_MODE_GROUP, 1247)                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_MODE_GROUP, 1248)                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_SOURCE, 1259)                             \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_SOURCE, 1260)                             \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_SOURCE, 1261)                             \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_HOLD_TIME, 1262)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_HOLD_TIME, 1264)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_HOLD_TIME, 1265)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_HOLD_TIME_LABEL, 1266)                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_HIGH, 1267)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_LOW, 1268)                           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_HOLD_LAST, 1269)                     \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_HOLD_LAST_THEN_HIGH, 1270)           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO1_FAIL_HOLD_LAST_THEN_LOW, 1271)            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_HIGH, 1272)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_LOW, 1273)                           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_HOLD_LAST, 1274)                     \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_HOLD_LAST_THEN_HIGH, 1275)           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_FAIL_HOLD_LAST_THEN_LOW, 1276)            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_HIGH, 1277)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_LOW, 1278)                           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_HOLD_LAST, 1279)                     \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_HOLD_LAST_THEN_HIGH, 1280)           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO3_FAIL_HOLD_LAST_THEN_LOW, 1281)            \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_HOLD_TIME_LABEL, 1286)                    \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_INPUT_TO, 1389)                           \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_OUTPUT_TO, 1390)                          \
  X(IDD_PAGE_ANALOG_OUTPUTS, IDC_AO2_SOURCE_GROUP, 1391)                       \
  /* controls of the MODBUS page */                                            \
  X(IDD_PAGE_MODBUS, IDC_MODBUS_BAUD_RATE, 1168)                               \
  X(IDD_PAGE_MODBUS, IDC_MODBUS_ADDRESS, 1169)                                 \
  X(IDD_PAGE_MODBUS, IDC_MODBUS_ADDRESS_SPIN, 1171)                            \
  X(IDD_PAGE_MODBUS, IDC_SWAPPED_MSW, 1173)                                    \
  X(IDD_PAGE_MODBUS, IDC_STANDARD_LSW, 1174)                                   \
  X(IDD_PAGE_MODBUS, IDC_MODBUS_PARITY, 1176)                                  \
  X(IDD_PAGE_MODBUS, IDC_HOLD_LAST, 1381)                                      \
  X(IDD_PAGE_MODBUS, IDC_PRESET_TO, 1382)                                      \
  X(IDD_PAGE_MODBUS, IDC_SET_TO_NAN, 1383)                                     \
  X(IDD_PAGE_MODBUS, IDC_PRESET_VALUE, 1384)                                   \
  X(IDD_PAGE_MODBUS, IDC_ALWAYS_ACQUIRE, 1385)                                 \
  /* controls of the Custom Curve page */                                      \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_PV, 1026)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_SV, 1027)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_TV, 1028)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_QV, 1029)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_SCALED_PV, 1030)                   \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_SCALED_SV, 1031)                   \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_SCALED_TV, 1032)                   \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_SOURCE_SCALED_QV, 1033)                   \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_QUICK_SET, 1075)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_POINT_COUNT, 1077)                              \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_POINT_COUNT_SPIN, 1078)                         \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_DOWNLOAD_TABLE, 1079)                           \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_UPLOAD_TABLE, 1080)                             \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_SAVE_TABLE, 1081)                               \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_LOAD_TABLE, 1082)                               \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CLEAR_TABLE, 1083)                              \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_VALUE, 1084)                              \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_MONITOR, 1085)                            \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_GRID, 1162)                               \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_TABLE_FILE_PATH, 1163)                          \
  X(IDD_PAGE_CUSTOM_CURVE, IDC_CURVE_ENABLED, 1167)                            \
  /* controls of the identity dialog */                                        \
  X(IDD_TEP_DEVICE_ID, IDC_MODEL_NUMBER, 1022)                                 \
  X(IDD_TEP_DEVICE_ID, IDC_TEP_DEVICE_ID, 1204)                                \
  X(IDD_TEP_DEVICE_ID, IDC_HW_REVISION_MAJOR, 1205)                            \
  X(IDD_TEP_DEVICE_ID, IDC_TEP_TAG, 1206)                                      \
  X(IDD_TEP_DEVICE_ID, IDC_HW_REVISION_MINOR, 1207)                            \
  X(IDD_TEP_DEVICE_ID, IDC_OUTPUT_OPTION, 1213)                                \
  X(IDD_TEP_DEVICE_ID, IDC_ALARM_OPTION, 1214)                                 \
  /* controls of the output trimming dialog */                                 \
  X(IDD_AO_TRIM, IDC_FIX_LOW_POINT, 1151)                                      \
  X(IDD_AO_TRIM, IDC_FIX_UPPER_POINT, 1152)                                    \
  X(IDD_AO_TRIM, IDC_UNFIX_OUTPUT, 1153)                                       \
  X(IDD_AO_TRIM, IDC_TRIM, 1154)                                               \
  X(IDD_AO_TRIM, IDC_MEASURED_CURRENT, 1155)                                   \
  X(IDD_AO_TRIM, IDC_UNFIX_OUTPUT_AT_CURRENT, 1208)                            \
  X(IDD_AO_TRIM, IDC_FIX_OUTPUT, 1209)                                         \
  X(IDD_AO_TRIM, IDC_FIX_CURRENT, 1210)                                        \
  X(IDD_AO_TRIM, IDC_RESET_TRIM, 1249)                                         \
  /* controls of the output module dialog */                                   \
  X(IDD_AOM_CONTROL, IDC_DAC_SET_POINT, 1282)                                  \
  X(IDD_AOM_CONTROL, IDC_PASS_THRU_ON, 1283)                                   \
  X(IDD_AOM_CONTROL, IDC_PASS_THRU_OFF, 1284)                                  \
  X(IDD_AOM_CONTROL, IDC_SET_DAC, 1285)                                        \
  /* controls of the slave's long address dialog */                            \
  X(IDD_HART_LONG_ADDRESS, IDC_MANUFACTURER_ID, 1291)                          \
  X(IDD_HART_LONG_ADDRESS, IDC_DEVICE_TYPE_ID, 1292)                           \
  X(IDD_HART_LONG_ADDRESS, IDC_DEVICE_ID_NUMBER, 1293)                         \
  X(IDD_HART_LONG_ADDRESS, IDC_MANUFACTURER_NAME, 1294)                        \
  X(IDD_HART_LONG_ADDRESS, IDC_DEVICE_TYPE_NAME, 1295)                         \
  /* controls of the additional-status bits dialog */                          \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT7, 1318)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT6, 1319)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT5, 1320)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT4, 1321)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT3, 1322)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT2, 1323)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT1, 1324)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE0_BIT0, 1325)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT7, 1326)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT6, 1327)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT5, 1328)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT4, 1329)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT3, 1330)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT2, 1331)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT1, 1332)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE1_BIT0, 1333)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT7, 1334)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT6, 1335)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT5, 1336)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT4, 1337)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT3, 1338)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT2, 1339)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT1, 1340)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE2_BIT0, 1341)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT7, 1342)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT6, 1343)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT5, 1344)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT4, 1345)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT3, 1346)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT2, 1347)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT1, 1348)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE3_BIT0, 1349)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT7, 1350)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT6, 1351)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT5, 1352)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT4, 1353)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT3, 1354)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT2, 1355)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT1, 1356)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE4_BIT0, 1357)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT7, 1358)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT6, 1359)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT5, 1360)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT4, 1361)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT3, 1362)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT2, 1363)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT1, 1364)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_STATUS_BYTE5_BIT0, 1365)                   \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_SELECT_ALL, 1366)                          \
  X(IDD_ADDITIONAL_STATUS_BITS, IDC_CLEAR_ALL, 1367)
// clang-format on

namespace res {

// First number that gets shifted, and also the first value that IdFitsWx refuses as an id. The two
// uses belong together: a number is moved exactly when it would be too large to serve as an id
// unchanged. 32767 would stay 32767, while 32768 becomes 2768.
inline constexpr int kFirstShiftedNumber = 32768;
// The shift has to bring the highest listed number below 32768 and still keep every result away
// from the unshifted ids. With 30000, the lowest command, 32771, becomes 2771, above the highest
// control number, 1391, and the last string, 61447, becomes 31447. Numbers from 34999 to 35999
// would land in the range 4999 to 5999 that wx keeps, and numbers from 62768 on would still be too
// large; IdsFitWx refuses both kinds at compile time.
inline constexpr int kNumberShift = 30000;

// The wx id of resource number `number`.
constexpr int WxId(int number) { return number >= kFirstShiftedNumber ? number - kNumberShift : number; }

// Turns one row of a list into a constant that holds the wx id, not the resource number:
// X(ID_UPLOAD, 32785) becomes a constant ID_UPLOAD with the value 2785. Being constexpr, it can
// serve as a case label and in the table rows further down; being inline, it may be defined in a
// header that many source files include. A name entered twice would define the same constant twice
// and stop the compile here.
#define TEP_RESOURCE_ID_CONSTANT(name, number) inline constexpr int name = WxId(number);
TEP_RESOURCE_IDS(TEP_RESOURCE_ID_CONSTANT)
#undef TEP_RESOURCE_ID_CONSTANT
#define TEP_PAGE_CONTROL_ID_CONSTANT(templateName, name, number) inline constexpr int name = WxId(number);
TEP_PAGE_CONTROL_IDS(TEP_PAGE_CONTROL_ID_CONSTANT)
#undef TEP_PAGE_CONTROL_ID_CONSTANT

struct ResourceName {
  // The exact spelling of the constant, taken from the list by the preprocessor, with its prefix.
  // The prefix carries meaning for the checks below: IDC_ marks a row that may share its id with a
  // control of another template, and IDD_ marks a row that can be the template of a control. The
  // view refers to a string literal, so it stays valid for the whole run and copying a row copies
  // no text.
  std::string_view name;
  // Not unique within the table: 1025 stands in the rows of IDC_HART_RETRIES and
  // IDC_ALARM2_FAIL_SAFE. An id therefore identifies a control only together with templateId. For
  // templates, bitmaps, commands and strings it is unique, since MayShareId lets no row without
  // the IDC_ prefix share an id.
  int id;              // the wx id
  // Equal to id below 32768 and larger by 30000 from there on: ID_FILE_NEW has id 27600 and number
  // 57600, while IDC_TAG has 1203 for both. The checks in this header work on id alone, so this
  // field is what leads from a row back to the unshifted number.
  int number;          // the resource number
  // The default of 0 is what rows from the first list get, because their macro supplies three
  // values only. It cannot be mistaken for a real template, as IdFitsWx demands ids above 0. In
  // the sharing check 0 acts as one more template: the main form's IDC_DISPLAYED_DATA and the
  // Scaling page's IDC_QV_ZERO may both be 1086, but two rows with templateId 0 may not have the
  // same id.
  int templateId = 0;  // a page's or page dialog's control: the id of its template
};

// The # operator makes a string of the name as it is spelled in the list, so the text always
// matches the constant. X(ID_FILE_NEW, 57600) gives {"ID_FILE_NEW", 27600, 57600}, with templateId
// left at 0. The comma at the end of the macro separates the rows; the one left after the last row
// is allowed in a braced list.
#define TEP_RESOURCE_ID_ROW(name, number) ResourceName{#name, WxId(number), number},
// Here templateName is used as a value, the constant defined above, and not as text.
// X(IDD_PAGE_HART, IDC_HART_PV, 1054) gives {"IDC_HART_PV", 1054, 1054, 130}. A template name that
// has no constant does not compile, while a constant that is something other than a template does
// compile here and is caught by ControlsBelongToTemplates.
#define TEP_PAGE_CONTROL_ID_ROW(templateName, name, number) ResourceName{#name, WxId(number), number, templateName},
// The order of the rows counts: the first list stands before the page controls, and ResourceNameOf
// returns the first row that matches. Moving rows or swapping the lists can thus change which name
// is reported for a shared id. The array takes its size from its rows, and the checks below size
// their working copies with std::size, so adding a row needs no count to be updated.
inline constexpr ResourceName kResourceNames[] = {TEP_RESOURCE_IDS(TEP_RESOURCE_ID_ROW)
                                                      TEP_PAGE_CONTROL_IDS(TEP_PAGE_CONTROL_ID_ROW)};
#undef TEP_PAGE_CONTROL_ID_ROW
#undef TEP_RESOURCE_ID_ROW

// wx takes menu and window ids below 32768 and keeps 4999 to 5999 for its own.
constexpr bool IdFitsWx(int id) { return id > 0 && id < kFirstShiftedNumber && !(id >= 4999 && id <= 5999); }

// Only controls of different templates share an id; the controls of the
// main form and of the other dialogs count as one template.
constexpr bool MayShareId(const ResourceName& a, const ResourceName& b) {
  // All three conditions must hold. IDC_HART_RETRIES (template 130) and IDC_ALARM2_FAIL_SAFE
  // (template 133) may both be 1025, because they are looked up in different windows. Two controls
  // of one page with the same id fail the first test, as FindWindow could not tell them apart. A
  // command, bitmap or template that meets a control's id fails on its prefix even though the
  // template ids differ, since such ids are not tied to a page.
  return a.templateId != b.templateId && a.name.starts_with("IDC_") && b.name.starts_with("IDC_");
}

// Sorted by id and template, every pair of rows with one id stands next to
// another row of that id, which keeps the check linear after the sort (the
// compilers' constexpr step limits would not allow comparing every pair).
constexpr bool IdsFitWx() {
  // kResourceNames is const and its order matters to ResourceNameOf, so the sorting is done on a
  // copy. The copy exists only while the compiler evaluates the check below; a program that never
  // calls the function at run time carries no cost for it.
  std::array<ResourceName, std::size(kResourceNames)> rows{};
  // The copy fills the array exactly, because its length is std::size of the same table. Whole
  // rows are copied, not just ids, since the check further down also needs each row's template and
  // the prefix of its name.
  std::copy(std::begin(kResourceNames), std::end(kResourceNames), rows.begin());
  // The order among rows of one id is what makes the comparison of neighbours sufficient. For id
  // 1022 the rows come out as IDC_SCALED_SV_FULL (131), IDC_ALARM2_DELAY (133) and
  // IDC_MODEL_NUMBER (153). Had two rows of the same template been there, they would stand side by
  // side. Sorting by id alone could leave a row of another template between them and hide the
  // clash.
  std::sort(rows.begin(), rows.end(), [](const ResourceName& a, const ResourceName& b) {
    // The template decides only when the ids are equal, and equal rows compare as false both ways,
    // as std::sort requires of its ordering. Rows that agree in id and template may come out in
    // either order; that does no harm, because MayShareId rejects them whichever stands first.
    return a.id != b.id ? a.id < b.id : a.templateId < b.templateId;
  });
  // One pass is enough. Within a run of equal ids the templates never decrease, so if every
  // neighbouring pair differs in template, all pairs in the run do. The prefix is covered as well:
  // in a run of two or more, each row takes part in at least one comparison, so a single row
  // without IDC_ makes the check fail.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Checked for every row, including those whose id is not shared. It refuses 0 and negative
    // ids, ids of 32768 and above, and those wx reserves. A new command numbered 35000, for
    // instance, would become 5000 and be refused here, although no other row of the table has that
    // id.
    if (!IdFitsWx(rows[i].id)) return false;
    // The test i > 0 must come first: the first row has no predecessor, and && stops before rows[i
    // - 1] is read. Inside a constant expression, reading outside the array would be a compile
    // error and not just a wrong answer. Rows with different ids pass without a look at their
    // templates. For 1086 the pair is IDC_DISPLAYED_DATA (0) and IDC_QV_ZERO (131), which passes
    // because the templates differ and both names begin with IDC_.
    if (i > 0 && rows[i].id == rows[i - 1].id && !MayShareId(rows[i], rows[i - 1])) return false;
  }
  // Reached only when every id is in range and every shared id belongs to controls of different
  // templates. An id shared across templates is thus an accepted result, and code that holds
  // nothing but a number cannot take it as the identity of one control.
  return true;
}
// Evaluated in each source file that includes this header, so an unsuitable number stops the build
// before any window can be made with it. The assertion does not say which row is at fault: after a
// failure, look at the rows added or renumbered last, first for the range of the shifted id and
// then for another row with the same id.
static_assert(IdsFitWx());

// A name is the XRC name of one object.
constexpr bool NamesAreUnique() {
  // Holds views only, one for each row, and leaves the characters in the string literals of the
  // table. Ids and templates are left out because a name has to be unique over the whole table:
  // unlike an id, it may not be used again for a control on a different page.
  std::array<std::string_view, std::size(kResourceNames)> names{};
  // The destination already has one element per row, so the transform writes through names.begin()
  // and needs no inserter. Taking out the names first lets the sort below use the ordinary
  // comparison of string views.
  std::transform(std::begin(kResourceNames), std::end(kResourceNames), names.begin(),
                 [](const ResourceName& row) { return row.name; });
  // Sorting puts equal names next to each other, so the next line has to compare neighbours only.
  // As with the ids, that keeps the number of compile-time steps far below what comparing every
  // name with every other would take. The comparison is by character and respects case, so names
  // that differ in case alone would count as different.
  std::sort(names.begin(), names.end());
  // adjacent_find returns the position of the first of two equal neighbours, or the end when there
  // are none, so equality with the end means that no name occurs twice.
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}
// XRCID looks an id up by name, so each name can lead to one id only; this is why controls on two
// pages may have the same number but need different names, such as IDC_ALARM2_DELAY and
// IDC_SCALED_SV_FULL for 1022. Keep that in mind when adding a control to a page: the number can
// repeat one from another page, the name cannot.
static_assert(NamesAreUnique());

// The symbolic name of wx id `id`, or an empty view when the table has none.
// Of the controls that share an id, the one listed first.
constexpr std::string_view ResourceNameOf(int id) {
  // A plain scan in table order, which is what gives the first listed row priority.
  // ResourceNameOf(1025) gives IDC_HART_RETRIES, because the HART page is listed before the Alarms
  // page, and ResourceNameOf(1086) gives IDC_DISPLAYED_DATA, because the first list precedes the
  // page controls. A caller that needs the name of a particular page's control has to compare
  // templateId as well, which this function does not do.
  for (const ResourceName& row : kResourceNames) {
    // The comparison is with the wx id, not the resource number: 27600 finds ID_FILE_NEW, while
    // 57600 finds nothing. A caller that holds a number from the lists has to pass it through WxId
    // first. The returned view refers to a string literal and stays valid after the call.
    if (row.id == id) return row.name;
  }
  // An id without a row is an ordinary result and not an error: wxID_OK, for example, is wx's own
  // and has no entry here. Callers can test the view with empty(). A prefix test on it is simply
  // false, and ControlsBelongToTemplates relies on that to reject a template id that no row has.
  return {};
}

// A page control's template is a template.
constexpr bool ControlsBelongToTemplates() {
  // Every row is examined, those of the first list too, and the first failing one ends the search.
  // Each row that names a template costs another scan of the table through ResourceNameOf, but
  // templates stand at the top of the first list, so those scans end after a few rows.
  return std::all_of(std::begin(kResourceNames), std::end(kResourceNames), [](const ResourceName& row) {
    // The test for 0 must come first: no row has id 0, so ResourceNameOf(0) is empty, and without
    // that test every row of the first list would fail. For IDC_HART_PV the template id 130 leads
    // to IDD_PAGE_HART, which passes. Had the row named IDB_LED_RED instead, 138 would lead to a
    // name with the wrong prefix. Taking the first match is sound here, because IdsFitWx lets no
    // row share the id of a template.
    return row.templateId == 0 || ResourceNameOf(row.templateId).starts_with("IDD_");
  });
}
// Guards against a slip in the first argument of a page control's row. Such a slip matters beyond
// this check, since templateId decides in MayShareId whether two controls may have the same id: a
// control filed under the wrong template could hide a real clash on its own page. The check proves
// that the value is some template, not that the control really is on it, so a row copied from
// another page still needs its template name looked at by hand.
static_assert(ControlsBelongToTemplates());

}  // namespace res
