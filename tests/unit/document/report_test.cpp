// The printed report's page: every line's text and place for the document,
// the model byte and the time, including the rows a value leaves empty.
#include "document/report.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/configuration_doc.h"
#include "tests/unit/document/document_test_support.h"

namespace doctest {
namespace {

// The space and the %d must reach the page unchanged; a path used as a format string would lose
// the %d.
constexpr const char* kPath = "/home/op/TEP/Data/tank 3 %d.cfg";

// A line's value column: the label padded to column 30 (23 for Scaling).
std::string Field(std::string label, std::string_view value, std::size_t column = 30) {
  // Resizing to one less than the column puts the value at that column counted from 1: with column
  // 30 it starts at index 29. An empty value leaves the padded label, trailing spaces included,
  // and a label longer than the padding would be cut.
  label.resize(column - 1, ' ');
  return label + std::string(value);
}
std::string ScalingField(std::string label, std::string_view value) { return Field(std::move(label), value, 23); }

// A line as "# text" for a heading (x 40, heading font), "text" for a row
// (x 60, text font); any other line shows its font and x.
std::string Describe(const ReportLine& line) {
  // Font and x must both match for the short forms, so a row in the right font at the wrong x
  // shows up as a difference in the text.
  if (line.font == ReportFont::Heading && line.x == 40) return "# " + line.text;
  if (line.font == ReportFont::Text && line.x == 60) return line.text;
  const char* font = line.font == ReportFont::Title ? "title" : line.font == ReportFont::Heading ? "heading" : "text";
  return "[" + std::string(font) + " x" + std::to_string(line.x) + "] " + line.text;
}

// The lines at y ("" when there is none), joined by " | ".
std::string At(const std::vector<ReportLine>& lines, int y) {
  // Two lines may share a y, as the Printout Time heading and the time beside it do at y 190. They
  // are joined in list order, so that order is checked too.
  std::string text;
  for (const ReportLine& line : lines) {
    if (line.y != y) continue;
    if (!text.empty()) text += " | ";
    text += Describe(line);
  }
  return text;
}

// Keeps the headings from y 460 down, where the sections that come and go begin. An entry is the y
// directly followed by the described line, as in "460# Custom Curve".
std::vector<std::string> Headings(const std::vector<ReportLine>& lines) {
  std::vector<std::string> headings;
  for (const ReportLine& line : lines)
    if (line.font == ReportFont::Heading && line.y >= 460) headings.push_back(std::to_string(line.y) + Describe(line));
  return headings;
}

using Expected = std::vector<std::pair<int, std::string>>;

// Checks just the listed places, so an extra line elsewhere goes unnoticed; tests that care also
// compare the headings or the last y. An expected "" means that no text stands at that y, which is
// how a row left out is checked.
void ExpectLines(const std::vector<ReportLine>& lines, const Expected& expected) {
  for (const auto& [y, text] : expected) EXPECT_EQ(At(lines, y), text) << "at y " << y;
}

// Takes the month from 0, as std::tm does, but the full year: 2025 is stored as 125. The fields
// not set here stay zero.
std::tm PrintTime(int day, int month0, int year, int hour, int minute) {
  std::tm time{};
  time.tm_mday = day;
  time.tm_mon = month0;
  time.tm_year = year - 1900;
  time.tm_hour = hour;
  time.tm_min = minute;
  return time;
}

// Holds one document and one print time. A test changes these members and calls Build again, which
// makes a new list from their present state.
class ReportTest : public DocumentTest {
 protected:
  ReportTest() {
    doc.SetPathName(kPath, false);
    // Day, month counted from 1, and years since 1900, so this is 7 Mar 2024; the month in the
    // print time counts from 0 instead.
    doc.programmedDate = {7, 3, 124};
  }
  std::vector<ReportLine> Build(BYTE modelByte = 0x10) const { return BuildReport(doc, modelByte, time); }

  CTEPConfigurationDoc doc;
  std::tm time = PrintTime(5, 0, 2025, 9, 4);
};

// Compares the whole list, so a missing, extra or reordered line fails here. Rows are 18 apart,
// and a section's heading stands 36 below the last row before it: HART ends at 424 and Custom
// Curve starts at 460. The y values in the other tests follow from these two steps.
TEST_F(ReportTest, DefaultDocumentFillsThePageDownToAlarmOne) {
  const std::vector<ReportLine> lines = Build(0x10);
  std::vector<std::string> described;
  for (const ReportLine& line : lines) described.push_back(std::to_string(line.y) + " " + Describe(line));
  const std::vector<std::string> expected = {
      "100 [title x20] QUILLON INDUSTRIES - TEP Configuration",
      "136 # Configuration File",
      "154 " + std::string(kPath),
      "190 # Printout Time",
      "190 [text x260] 5 Jan 2025   09:04",
      "226 # Device Information",
      "244 " + Field("Device ID:", "0"),
      "262 " + Field("Tag:", "        "),
      "280 " + Field("Hardware Revision:", "0.0"),
      "298 " + Field("Software (firmware) Rev.:", "0.0"),
      "316 " + Field("Programmed Date:", "7 Mar 2024"),
      "352 # HART",
      "370 " + Field("Operating Mode:", "Normal Mode"),
      "388 " + Field("Master Mode:", "Primary Master"),
      "406 " + Field("Slave Polling Address:", "0"),
      "424 " + Field("Polling Retries:", "1"),
      "460 # Custom Curve",
      "478 " + Field("Custom Curve:", "Disabled"),
      "514 # Analog Output 1",
      "532 " + Field("Output Source:", "PV          "),
      "550 " + Field("Source Range:", "0.000000 to 100.000000"),
      "568 " + Field("Output Range:", "4.00 to 20.00 mA"),
      "586 " + Field("Fail Mode:", "High"),
      "622 # Analog Output 2",
      "640 " + Field("Output Source:", "SV          "),
      "658 " + Field("Source Range:", "0.000000 to 100.000000"),
      "676 " + Field("Output Range:", "4.00 to 20.00 mA"),
      "694 " + Field("Fail Mode:", "High"),
      "730 # Alarm 1",
      "748 " + Field("Alarm Mode:", "Field Device Fault (Fail Safe)"),
      "766 " + Field("Fault mask:", "80 (Hex)"),
      "784 " + Field("Additional status mask:", "00 00 00 00 00 00 (Hex)"),
      "802 " + Field("Delay:", "0"),
  };
  EXPECT_EQ(described, expected);

  // A negative height is the character's height without the cell's leading.
  const auto spec = [](ReportFont font) {
    const ReportFontSpec s = ReportFontSpecOf(font);
    // Height, width, weight and underline go into one vector, so a failure prints all four numbers
    // together.
    return std::vector<int>{s.height, s.width, s.weight, s.underline ? 1 : 0};
  };
  EXPECT_EQ(spec(ReportFont::Title), (std::vector<int>{16, 10, 700, 1}));
  EXPECT_EQ(spec(ReportFont::Heading), (std::vector<int>{-18, 11, 700, 0}));
  EXPECT_EQ(spec(ReportFont::Text), (std::vector<int>{-18, 11, 400, 0}));
}

TEST_F(ReportTest, DeviceInformationAndTime) {
  struct Case {
    std::array<char, kTagLength + 1> tag;
    std::array<BYTE, 3> programmedDate;
    std::tm time;
    std::string tagRow, dateRow, timeLine;
  };
  // In the first case the tag ends at its NUL, leaving AB right-aligned in eight places; the X's
  // behind it must not print. Month 13 has no name, so three blanks stand in its place, and year
  // byte 255 gives 1900 + 255 = 2155.
  const Case cases[] = {
      {{'A', 'B', '\0', 'X', 'X', 'X', 'X', 'X', '\0'},
       {31, 13, 255},
       PrintTime(28, 11, 1999, 0, 0),
       Field("Tag:", "      AB"),
       Field("Programmed Date:", "31     2155"),
       "28 Dec 1999   00:00"},
      // A tag without its NUL stops at the field's end.
      {{'T', 'A', 'N', 'K', '-', '0', '4', '2', 'Z'},
       {1, 12, 0},
       PrintTime(1, 6, 2030, 23, 59),
       Field("Tag:", "TANK-042"),
       Field("Programmed Date:", "1 Dec 1900"),
       "1 Jul 2030   23:59"},
  };
  // The device ID prints in decimal: 0xABCDEF is 11259375. A revision splits into its high and low
  // byte, both decimal, so 0x0203 reads 2.3 and 0x010A reads 1.10.
  doc.deviceId = 0xABCDEF;
  doc.hardwareRevision = 0x0203;
  doc.firmwareRevision = 0x010A;
  for (const Case& c : cases) {
    doc.tag = c.tag;
    doc.programmedDate = c.programmedDate;
    time = c.time;
    const auto lines = Build();
    SCOPED_TRACE(c.tagRow);
    ExpectLines(lines, {{190, "# Printout Time | [text x260] " + c.timeLine},
                        {244, Field("Device ID:", "11259375")},
                        {262, c.tagRow},
                        {280, Field("Hardware Revision:", "2.3")},
                        {298, Field("Software (firmware) Rev.:", "1.10")},
                        {316, c.dateRow}});
  }
}

TEST_F(ReportTest, HartModeAndMasterRows) {
  struct Case {
    BYTE mode, masterFlags;
    std::string modeRow, masterRow;
  };
  // Bit 0 of the flags picks the secondary master, so 2 reads as primary and 3 as secondary. Mode
  // 7 has no name: its row is missing at y 370, yet the master row stays at 388, so the place is
  // kept.
  const Case cases[] = {
      {0, 0, Field("Operating Mode:", "Normal Mode"), Field("Master Mode:", "Primary Master")},
      {1, 1, Field("Operating Mode:", "Burst Mode"), Field("Master Mode:", "Secondary Master")},
      // The auto-clear bit does not show.
      {2, 2, Field("Operating Mode:", "Listen Mode"), Field("Master Mode:", "Primary Master")},
      {3, 3, Field("Operating Mode:", "Listen Specific Mode to: 1A 02 00 FF 0B (Hex)"),
       Field("Master Mode:", "Secondary Master")},
      {7, 0, "", Field("Master Mode:", "Primary Master")},
  };
  // Set for all the cases but expected in the row of mode 3 alone, where a byte prints as two hex
  // digits.
  doc.listenSlaveAddress = {0x1A, 0x02, 0x00, 0xFF, 0x0B};
  doc.hartPollingAddress = 15;
  doc.hartRetries = 3;
  for (const Case& c : cases) {
    doc.hartMode = c.mode;
    doc.hartMasterFlags = c.masterFlags;
    const auto lines = Build();
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << ", flags " << int{c.masterFlags});
    ExpectLines(lines, {{352, "# HART"},
                        {370, c.modeRow},
                        {388, c.masterRow},
                        {406, Field("Slave Polling Address:", "15")},
                        {424, Field("Polling Retries:", "3")},
                        {460, "# Custom Curve"}});
  }
}

TEST_F(ReportTest, ModelByteChoosesTheSections) {
  struct Case {
    BYTE model;
    std::vector<std::string> headings;
  };
  // In these cases the low digit picks the outputs and MODBUS, and the high digit the alarms. An
  // output with four rows takes 4 * 18 + 36 = 108, hence 514, 622 and 730. 0x32 shows no outputs,
  // so Alarm 1 moves up to 514, and MODBUS comes after the alarms.
  const Case cases[] = {
      {0x00, {"460# Custom Curve", "514# Analog Output 1", "622# Analog Output 2"}},
      {0x01, {"460# Custom Curve", "514# Analog Output 1", "622# Analog Output 2", "730# Analog Output 3"}},
      {0x02, {"460# Custom Curve", "514# MODBUS Settings"}},
      {0x03, {"460# Custom Curve", "514# Analog Output", "622# MODBUS Settings"}},
      // Default alarms: alarm 1 a field-device fault (4 rows), alarm 2 a trip (6 rows).
      {0x20, {"460# Custom Curve", "514# Analog Output 1", "622# Analog Output 2", "730# Alarm 1", "838# Alarm 2"}},
      {0x32, {"460# Custom Curve", "514# Alarm 1", "622# Alarm 2", "766# MODBUS Settings"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Headings(Build(c.model)), c.headings) << "model byte " << int{c.model};
  }
}

TEST_F(ReportTest, OutputSectionsShowTheirOwnFields) {
  // The three outputs get different values in every field, so a section that reads another
  // output's field fails.
  doc.ao1Source = 3;
  doc.ao1SourceLow = -1.5f;
  doc.ao1SourceHigh = 2.25f;
  // The nearest float to 4.005 lies just above it, so two decimals give 4.01. 20.125 is exact, and
  // the tie rounds to the even digit, 20.12.
  doc.ao1OutputLow = 4.005f;
  doc.ao1OutputHigh = 20.125f;
  doc.ao1FailMode = OutputFailMode::Low;
  doc.ao2Source = 9;
  doc.ao2SourceLow = 10.0f;
  // The nearest float is 123456.7890625, which is why the row ends in .789062 and not .789000.
  doc.ao2SourceHigh = 123456.789f;
  doc.ao2OutputLow = 0.0f;
  doc.ao2OutputHigh = 24.0f;
  doc.ao2FailMode = OutputFailMode::HoldLast;
  doc.ao3Source = 10;
  doc.ao3SourceLow = 0.1f;
  doc.ao3SourceHigh = -0.0f;
  doc.ao3OutputLow = 3.8f;
  doc.ao3OutputHigh = 20.5f;
  doc.ao3FailMode = OutputFailMode::High;
  // Shared by both blocks below: Output 1 begins at y 514 with three outputs and also with the
  // single one beside MODBUS.
  const Expected output1 = {{532, Field("Output Source:", "QV          ")},
                            {550, Field("Source Range:", "-1.500000 to 2.250000")},
                            {568, Field("Output Range:", "4.01 to 20.12 mA")},
                            {586, Field("Fail Mode:", "Low")}};
  {
    SCOPED_TRACE("three outputs");
    const auto lines = Build(0x01);
    ExpectLines(lines, output1);
    ExpectLines(lines, {{640, Field("Output Source:", "Output 1    ")},
                        {658, Field("Source Range:", "10.000000 to 123456.789062")},
                        {676, Field("Output Range:", "0.00 to 24.00 mA")},
                        {694, Field("Fail Mode:", "Hold Last")},
                        {748, Field("Output Source:", "Output 2    ")},
                        {766, Field("Source Range:", "0.100000 to -0.000000")},
                        {784, Field("Output Range:", "3.80 to 20.50 mA")},
                        {802, Field("Fail Mode:", "High")}});
  }
  {
    SCOPED_TRACE("the one output beside MODBUS is output 1");
    const auto lines = Build(0x03);
    ExpectLines(lines, {{514, "# Analog Output"}});
    ExpectLines(lines, output1);
  }
}

TEST_F(ReportTest, FailModeRowsAndHoldDuration) {
  struct Case {
    BYTE failMode;
    std::string failRow, durationRow;
  };
  const Case cases[] = {
      {0, Field("Fail Mode:", "High"), ""},
      {1, Field("Fail Mode:", "Low"), ""},
      {2, Field("Fail Mode:", "Hold Last"), ""},
      {3, Field("Fail Mode:", "Hold Last Then High"), Field("Hold Last Duration:", "45 s")},
      {4, Field("Fail Mode:", "Hold Last Then Low"), Field("Hold Last Duration:", "45 s")},
      {5, "", ""},
  };
  doc.ao1HoldTime = 45;
  for (const Case& c : cases) {
    doc.ao1FailMode = c.failMode;
    const auto lines = Build();
    SCOPED_TRACE(testing::Message() << "fail mode " << int{c.failMode});
    // The duration row at 604 pushes Analog Output 2 from 622 to 640. Mode 5 has no name and
    // leaves 586 blank, but the heading stays at 622, so that row's place is kept.
    const int nextHeading = c.durationRow.empty() ? 622 : 640;
    ExpectLines(lines, {{586, c.failRow}, {604, c.durationRow}, {nextHeading, "# Analog Output 2"}});
    // The four are Custom Curve, the two outputs and Alarm 1.
    EXPECT_EQ(Headings(lines).size(), 4u);
  }
}

TEST_F(ReportTest, AlarmSections) {
  // Neither alarm source is a scaled one, so no Scaling section appears and Alarm 1 stays at 730.
  // Source 200 is past the name table and leaves its label alone.
  doc.alarm1Source = VariableSource::CustomCurveVariable;
  doc.alarm1TripPoint = 12.5f;
  doc.alarm1Deadband = 0.25f;
  doc.alarm1Delay = 7;
  doc.alarm1FaultMask = 0x80;
  doc.alarm1StatusMask = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
  doc.alarm2Source = 200;
  doc.alarm2TripPoint = -3.75f;
  doc.alarm2Deadband = 1.5f;
  doc.alarm2Delay = 9;
  // Prints as F without a leading zero, whereas the status mask bytes keep two digits.
  doc.alarm2FaultMask = 0x0F;
  doc.alarm2StatusMask = {0xCD, 0xEF, 0x00, 0x10, 0x20, 0xFE};
  struct Case {
    const char* name;
    BYTE mode1, mode2;
    Expected lines;
  };
  // The low two bits of a mode pick the type, 0x08 a high trip and 0x80 fail safe. So 0x09 is a
  // trip, high, non fail safe, while 0x85 is a trip, low, fail safe, and its 0x04 bit does not
  // show. Types 2 and 3 share one wording.
  const Case cases[] = {
      {"field device faults",
       0x80,
       0x00,
       {{730, "# Alarm 1"},
        {748, Field("Alarm Mode:", "Field Device Fault (Fail Safe)")},
        {766, Field("Fault mask:", "80 (Hex)")},
        {784, Field("Additional status mask:", "01 23 45 67 89 AB (Hex)")},
        {802, Field("Delay:", "7")},
        {838, "# Alarm 2"},
        {856, Field("Alarm Mode:", "Field Device Fault (Non Fail Safe)")},
        {874, Field("Fault mask:", "F (Hex)")},
        {892, Field("Additional status mask:", "CD EF 00 10 20 FE(Hex)")},
        {910, Field("Delay:", "9")}}},
      {"trips",
       0x09,
       0x85,
       {{730, "# Alarm 1"},
        {748, Field("Alarm Mode:", "Trip (Non Fail Safe)")},
        {766, Field("Alarm Source:", "Custom Var  ")},
        {784, Field("Alarm Trip Mode:", "Trip High")},
        {802, Field("Trip Point:", "12.500000")},
        {820, Field("Deadband:", "0.250000")},
        {838, Field("Delay:", "7")},
        {874, "# Alarm 2"},
        {892, Field("Alarm Mode:", "Trip (Fail Safe)")},
        {910, Field("Alarm Source:", "")},
        {928, Field("Alarm Trip Mode:", "Trip Low")},
        {946, Field("Trip Point:", "-3.750000")},
        {964, Field("Deadband:", "1.500000")},
        {982, Field("Delay:", "9")}}},
      {"module faults, types 2 and 3",
       0x02,
       0x83,
       {{730, "# Alarm 1"},
        {748, Field("Alarm Mode:", "TEP Fault (Non Fail Safe)")},
        {766, Field("Delay:", "7")},
        {802, "# Alarm 2"},
        {820, Field("Alarm Mode:", "TEP Fault (Fail Safe)")},
        {838, Field("Delay:", "9")}}},
  };
  for (const Case& c : cases) {
    doc.alarm1Mode = c.mode1;
    doc.alarm2Mode = c.mode2;
    const auto lines = Build(0x20);
    SCOPED_TRACE(c.name);
    ExpectLines(lines, c.lines);
    // The case's last row must also be the last line of the report, so nothing may follow Alarm 2
    // on this model.
    EXPECT_EQ(lines.back().y, c.lines.back().first);
  }
}

TEST_F(ReportTest, AnyScaledSelectorBringsUpScaling) {
  struct Case {
    const char* name;
    std::function<void(CTEPConfigurationDoc&)> set;
    bool scaling;
  };
  // Selectors 4 to 7 are the scaled ones. The two displays share a byte, display 1 in the low half
  // and display 2 in the high half. The curve's selector counts whether or not bit 0x80 enables
  // the curve.
  const Case cases[] = {
      {"alarm 1", [](auto& d) { d.alarm1Source = 4; }, true},
      {"alarm 2", [](auto& d) { d.alarm2Source = 5; }, true},
      {"display 1", [](auto& d) { d.displaySources = 0x06; }, true},
      {"display 2", [](auto& d) { d.displaySources = 0x70; }, true},
      {"disabled curve", [](auto& d) { d.curveControl = 0x04; }, true},
      {"enabled curve", [](auto& d) { d.curveControl = 0x84; }, true},
      // Outputs count on a model that does not show them.
      {"output 1", [](auto& d) { d.ao1Source = 7; }, true},
      {"output 2", [](auto& d) { d.ao2Source = 4; }, true},
      {"output 3", [](auto& d) { d.ao3Source = 6; }, true},
      {"none scaled",
       [](auto& d) {
         // The selectors set here all lie outside 4 to 7: 0xC8 holds 8 and 12, and the values 3
         // and 8 sit right beside the range.
         d.displaySources = 0xC8;
         d.curveControl = 0x03;
         d.ao1Source = 8;
         d.alarm2Source = 3;
       },
       false},
  };
  for (const Case& c : cases) {
    // Undoes the selector set by the case before, which would otherwise still bring up Scaling in
    // the last case.
    doc.InitDefaults();
    c.set(doc);
    const auto lines = Build(0x10);
    SCOPED_TRACE(c.name);
    // Scaling ends with a row at 658, and 36 more gives 694, so it moves Custom Curve down by 234.
    const std::vector<std::string> expected =
        c.scaling ? std::vector<std::string>{"460# Scaling", "694# Custom Curve"}
                  : std::vector<std::string>{"460# Custom Curve", "514# Analog Output 1"};
    auto headings = Headings(lines);
    // Two headings are enough to tell the cases apart; the later ones only shift along with them.
    headings.resize(2);
    EXPECT_EQ(headings, expected);
  }
}

TEST_F(ReportTest, ScalingRows) {
  // One scaled selector is enough to list all four variables, not just SV.
  doc.alarm1Source = VariableSource::ScaledSV;
  // Both arrays hold pairs of zero and full in the order PV, SV, TV, QV. No number repeats within
  // an array, so a wrong index shows.
  doc.variableRanges = {-1.5f, 2.25f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.125f};
  doc.scaledRanges = {0.1f, 123456.789f, -3.0f, -4.0f, 50.0f, 60.0f, 70.5f, 80.75f};
  const auto lines = Build();
  // The empty entries at 514, 568 and 622 are the gaps that separate one variable's pair of rows
  // from the next.
  ExpectLines(lines, {{460, "# Scaling"},
                      {478, ScalingField("PV:", "Zero -1.500000, Full 2.250000")},
                      {496, ScalingField("Scaled PV:", "Zero 0.100000, Full 123456.789062")},
                      {514, ""},
                      {532, ScalingField("SV:", "Zero 3.000000, Full 4.000000")},
                      {550, ScalingField("Scaled SV:", "Zero -3.000000, Full -4.000000")},
                      {568, ""},
                      {586, ScalingField("TV:", "Zero 5.000000, Full 6.000000")},
                      {604, ScalingField("Scaled TV:", "Zero 50.000000, Full 60.000000")},
                      {622, ""},
                      {640, ScalingField("QV:", "Zero 7.000000, Full 8.125000")},
                      {658, ScalingField("Scaled QV:", "Zero 70.500000, Full 80.750000")},
                      {694, "# Custom Curve"}});
}

TEST_F(ReportTest, SourceNames) {
  // The names carry trailing blanks up to a fixed width, which is why the expected rows end in
  // spaces after a short name such as PV.
  for (const auto name : ReportSourceNames) EXPECT_EQ(name.size(), 12u) << name;
  for (const auto name : ReportBaudNames) EXPECT_EQ(name.size(), 6u) << name;

  struct Case {
    std::function<void(CTEPConfigurationDoc&)> set;
    int y;
    std::string row;
  };
  // The curve's source row at y 496 is there only when bit 0x80 enables the curve: 0x88 is that
  // bit plus selector 8. With 0xFF the selector is past the table, so the row remains but has no
  // name.
  const Case cases[] = {
      {[](auto& d) { d.ao1Source = 0; }, 532, Field("Output Source:", "PV          ")},
      {[](auto& d) { d.ao1Source = 8; }, 532, Field("Output Source:", "Custom Var  ")},
      {[](auto& d) { d.ao1Source = 11; }, 532, Field("Output Source:", "Output 3    ")},
      // Past the table: the label alone.
      {[](auto& d) { d.ao1Source = 12; }, 532, Field("Output Source:", "")},
      {[](auto& d) { d.ao2Source = 200; }, 640, Field("Output Source:", "")},
      {[](auto& d) { d.curveControl = 0x88; }, 496, Field("Custom Curve Source:", "Custom Var  ")},
      {[](auto& d) { d.curveControl = 0xFF; }, 496, Field("Custom Curve Source:", "")},
  };
  for (const Case& c : cases) {
    doc.InitDefaults();
    c.set(doc);
    EXPECT_EQ(At(Build(), c.y), c.row) << "at y " << c.y;
  }
}

TEST_F(ReportTest, ModbusSection) {
  struct Case {
    BYTE model;
    BYTE baudIndex, parity;
    int heading;
    std::string baudRow, parityRow;
  };
  // The baud byte is an index, not a rate: 0 is 300, 5 is 9600 and 6 is 19200. Index 9 leaves the
  // label alone, while parity 3 drops its row altogether. Under 0x03 the one output comes first
  // and moves the heading down by 108, from 514 to 622.
  const Case cases[] = {
      {0x02, 0, 0, 514, Field("Baud Rate:", "300   "), Field("Parity:", "None")},
      {0x02, 6, 1, 514, Field("Baud Rate:", "19200 "), Field("Parity:", "Odd")},
      {0x03, 5, 2, 622, Field("Baud Rate:", "9600  "), Field("Parity:", "Even")},
      {0x03, 9, 3, 622, Field("Baud Rate:", ""), ""},
  };
  doc.modbusAddress = 247;
  for (const Case& c : cases) {
    doc.modbusBaudIndex = c.baudIndex;
    doc.modbusParity = c.parity;
    const auto lines = Build(c.model);
    SCOPED_TRACE(testing::Message() << "baud " << int{c.baudIndex} << ", parity " << int{c.parity});
    ExpectLines(lines, {{c.heading, "# MODBUS Settings"},
                        {c.heading + 18, Field("Address:", "247")},
                        {c.heading + 36, c.baudRow},
                        {c.heading + 54, c.parityRow}});
    // MODBUS closes the report on these models, so without a parity row the baud row is the last
    // line.
    EXPECT_EQ(lines.back().y, c.parityRow.empty() ? c.heading + 36 : c.heading + 54);
  }
}

TEST_F(ReportTest, FullModelRunsPastThePageBottom) {
  // The scaled source brings up the Scaling section, and the enable bit adds the source row at y
  // 730.
  doc.curveControl = CurveControl::kEnabled | VariableSource::ScaledPV;
  doc.ao1FailMode = OutputFailMode::HoldLastThenHigh;
  doc.ao2FailMode = OutputFailMode::HoldLastThenLow;
  doc.ao3FailMode = OutputFailMode::HoldLastThenHigh;
  doc.alarm1Mode = AlarmType::Trip;
  doc.alarm2Mode = AlarmType::Trip | AlarmMode::kHighAlarm;
  doc.alarm2Delay = 30;
  // Three outputs and two alarms. With a duration row an output takes 5 * 18 + 36 = 126, hence
  // 766, 892, 1018 and 1144. Alarm 1 as a trip takes 6 * 18 + 36 = 144, which puts Alarm 2 at
  // 1288. The y goes on growing to 1396 and does not start again from the top.
  const auto lines = Build(0x21);
  EXPECT_EQ(Headings(lines), (std::vector<std::string>{"460# Scaling", "694# Custom Curve", "766# Analog Output 1",
                                                       "892# Analog Output 2", "1018# Analog Output 3", "1144# Alarm 1",
                                                       "1288# Alarm 2"}));
  ExpectLines(lines, {{730, Field("Custom Curve Source:", "Scaled PV   ")}, {1396, Field("Delay:", "30")}});
  EXPECT_EQ(lines.back().y, 1396);
}

// Numbers keep their point under a locale with a decimal comma.
class ReportCommaLocaleTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    TEP_SKIP_WITHOUT_COMMA_LOCALE(locale_);
  }

 private:
  // Constructed after the ReportTest part and destroyed before it, so the document is set up
  // before this object exists and outlives it.
  ScopedCommaLocale locale_;
};

TEST_F(ReportCommaLocaleTest, NumbersUsePoints) {
  char printed[32];
  std::snprintf(printed, sizeof printed, "%f", 1.5);
  // Proves that the comma is really in force for the C library. Without this check the rows below
  // would also match under a locale with a point, and the test would show nothing.
  ASSERT_STREQ(printed, "1,500000") << "the locale in force does not use a decimal comma";

  doc.ao1SourceLow = -1.5f;
  doc.ao1SourceHigh = 1234.25f;
  doc.ao1OutputLow = 4.5f;
  doc.alarm1Mode = AlarmType::Trip;
  // A scaled source brings up Scaling, which moves what follows it by 234: Source Range goes from
  // 550 to 784, and Trip Point from 802 to 1036.
  doc.alarm1Source = VariableSource::ScaledPV;
  doc.alarm1TripPoint = 0.125f;
  // Long enough to show a grouping mark if the locale's digit grouping were applied.
  doc.deviceId = 1234567;
  const auto lines = Build();
  ExpectLines(lines, {{478, ScalingField("PV:", "Zero 0.000000, Full 100.000000")},
                      {244, Field("Device ID:", "1234567")},
                      {784, Field("Source Range:", "-1.500000 to 1234.250000")},
                      {802, Field("Output Range:", "4.50 to 20.00 mA")},
                      {1036, Field("Trip Point:", "0.125000")}});
}

}  // namespace
}  // namespace doctest
