/*
 * Builds the printed page of a configuration as a list of positioned text lines; nothing is drawn
 * here. BuildReport first has AddFixedBlock put the title, file, device and HART rows at fixed
 * heights, then adds the variable sections, which ReportWriter stacks one below the other. The
 * model byte decides whether outputs, alarms and MODBUS appear, the document decides about the
 * scaling section, and the order of the calls is the order on the page. Text is formatted by
 * Printf for integers and strings and by WithFloats for floats, so that the locale has no effect.
 * An unknown code leaves its label bare or its row blank.
 */
#include "document/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "document/configuration_doc.h"
#include "document/document_texts.h"
#include "document/module_status.h"

// clang-format off
const std::array<std::string_view, 12> ReportSourceNames = {
    "PV          ", "SV          ", "TV          ", "QV          ",
    "Scaled PV   ", "Scaled SV   ", "Scaled TV   ", "Scaled QV   ",
    "Custom Var  ", "Output 1    ", "Output 2    ", "Output 3    "};
// The position is the stored baud index: 5 gives 9600, the value the validation falls back to, and
// 6 is the largest it accepts.
const std::array<std::string_view, 7> ReportBaudNames = {
    "300   ", "600   ", "1200  ", "2400  ", "4800  ", "9600  ", "19200 "};
// clang-format on

ReportFontSpec ReportFontSpecOf(ReportFont font) {
  switch (font) {
    case ReportFont::Title:
      return {16, 10, 700, true};
    case ReportFont::Heading:
      return {-18, 11, 700, false};
    case ReportFont::Text:
      return {-18, 11, 400, false};
  }
  // Reached only by a value outside the enumeration, which gets the plain text font.
  return {-18, 11, 400, false};
}

namespace {

constexpr int kTitleX = 20;
constexpr int kHeadingX = 40;
constexpr int kRowX = 60;
// The printout time stands on the same line as its heading, so it needs a column to the right of
// the heading's text.
constexpr int kTimeX = 260;
constexpr int kRowStep = 18;
// The last fixed row stands at 424 and one section gap is 36, which gives 460. A row added to the
// fixed block must move this value too.
constexpr int kFirstSectionY = 460;
// One empty line between a section's last row and the next heading.
constexpr int kSectionGap = 2 * kRowStep;

// The model byte's bits that choose the sections.
constexpr BYTE kModelThirdOutput = 0x01;
constexpr BYTE kModelModbus = 0x02;  // in place of outputs 1 and 2
constexpr BYTE kModelAlarms = 0x30;  // either bit: alarm 1
// This bit is also part of kModelAlarms, so a second alarm always comes with the first: 0x10 gives
// alarm 1 alone, 0x20 gives both.
constexpr BYTE kModelSecondAlarm = 0x20;

// printf for the integer and text conversions, which no locale changes.
__attribute__((format(printf, 1, 2))) std::string Printf(const char* format, ...) {
  char text[256];
  std::va_list args;
  va_start(args, format);
  // The result is the length the full text would have had, not what fitted. It is therefore cut to
  // 255 below, so that the string is not built from bytes past the buffer; a negative result, a
  // formatting error, gives an empty text.
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return length < 0 ? std::string() : std::string(text, std::min<std::size_t>(length, sizeof text - 1));
}

// The format with each "%f" or "%.<n>f" replaced by the next value as printf
// gives it in the "C" locale: the point stays a point under any locale.
std::string WithFloats(std::string_view format, std::initializer_list<float> values) {
  std::string text;
  auto value = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    // Once the values are used up, the rest of the format is copied as it stands, percent signs
    // included.
    if (format[i] != '%' || value == values.end()) {
      text += format[i];
      continue;
    }
    // A plain "%f" has six decimals, as in printf. With a point the count starts again from 0, so
    // "%.f" has none and "%.2f" has two.
    int decimals = 6;
    std::size_t end = i + 1;
    if (end < format.size() && format[end] == '.') {
      decimals = 0;
      for (++end; end < format.size() && format[end] >= '0' && format[end] <= '9'; ++end)
        decimals = decimals * 10 + (format[end] - '0');
    }
    if (end >= format.size() || format[end] != 'f') {
      // Not a float conversion: only the percent sign is copied here, and the characters after it
      // follow in the next rounds, so "%d" comes out unchanged.
      text += format[i];
      continue;
    }
    text += FixedText(*value++, decimals);
    // Leaves the index on the "f", which the loop then steps over. In "%.2f to" the index goes
    // from 0 to 3 and copying resumes at the blank.
    i = end;
  }
  return text;
}

// A code past its table names nothing rather than reading outside it.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, unsigned code) {
  return code < names.size() ? names[code] : std::string_view();
}

std::string SourceName(unsigned code) { return std::string(NameOf(ReportSourceNames, code)); }

// One analog output's settings, copied out of the document's separately named fields so that
// AddOutput can serve all three.
struct OutputFields {
  BYTE source;
  float sourceLow;
  float sourceHigh;
  float outputLow;
  float outputHigh;
  BYTE failMode;
  BYTE holdTime;
};

OutputFields Output1(const CTEPConfigurationDoc& d) {
  return {d.ao1Source, d.ao1SourceLow, d.ao1SourceHigh, d.ao1OutputLow, d.ao1OutputHigh, d.ao1FailMode, d.ao1HoldTime};
}
OutputFields Output2(const CTEPConfigurationDoc& d) {
  return {d.ao2Source, d.ao2SourceLow, d.ao2SourceHigh, d.ao2OutputLow, d.ao2OutputHigh, d.ao2FailMode, d.ao2HoldTime};
}
OutputFields Output3(const CTEPConfigurationDoc& d) {
  return {d.ao3Source, d.ao3SourceLow, d.ao3SourceHigh, d.ao3OutputLow, d.ao3OutputHigh, d.ao3FailMode, d.ao3HoldTime};
}

// One alarm's settings. The status mask is a reference while the rest are copies, so an object
// must not outlive the array it was made from.
struct AlarmFields {
  BYTE mode;
  BYTE source;
  float tripPoint;
  float deadband;
  BYTE delay;
  BYTE faultMask;
  const std::array<BYTE, 6>& statusMask;
};

// The lines of a page, placed as they are added. An empty text draws
// nothing and is left out, its place kept.
class ReportWriter {
 public:
  void Line(ReportFont font, int x, int y, std::string text, ReportText kind = ReportText::Module) {
    if (!text.empty()) lines_.push_back({font, x, y, std::move(text), kind});
  }
  void Heading(int y, std::string text) { Line(ReportFont::Heading, kHeadingX, y, std::move(text)); }
  void Row(int y, std::string text) { Line(ReportFont::Text, kRowX, y, std::move(text)); }

  // A section below the previous one: row k stands 18 x k below the heading.
  void Section(std::string heading, std::initializer_list<std::string> rows) {
    // The first heading stands at 460. With a single row at 478 the next heading comes at 478 + 36
    // = 514. An empty row still advances y although Line drops its text, which is how blank
    // separators and unknown codes keep their place.
    Heading(nextHeadingY_, std::move(heading));
    int y = nextHeadingY_;
    for (const std::string& row : rows) Row(y += kRowStep, row);
    nextHeadingY_ = y + kSectionGap;
  }

  // Moves the lines out and may only be called on a writer that is being given up, hence the
  // std::move at the call.
  std::vector<ReportLine> Take() && { return std::move(lines_); }

 private:
  std::vector<ReportLine> lines_;
  int nextHeadingY_ = kFirstSectionY;
};

void AddFixedBlock(ReportWriter& page, const CTEPConfigurationDoc& doc, const std::tm& localTime) {
  page.Line(ReportFont::Title, kTitleX, 100, "QUILLON INDUSTRIES - TEP Configuration");
  page.Heading(136, "Configuration File");
  // The one line marked as a file name, because its bytes are UTF-8 while the others are in the
  // module's code page.
  page.Line(ReportFont::Text, kRowX, 154, doc.GetPathName(), ReportText::FileName);
  page.Heading(190, "Printout Time");
  // tm_mon counts from 0, so 1 is added for the month's name, and tm_year counts from 1900.
  // "%2.2d" pads hours and minutes with a zero: 9 and 5 print as 09:05. The month's name is copied
  // into a string because a string_view need not end in a NUL, which "%s" requires.
  page.Line(ReportFont::Text, kTimeX, 190,
            Printf("%d %s %d   %2.2d:%2.2d", localTime.tm_mday,
                   std::string(MonthAbbreviation(static_cast<unsigned>(localTime.tm_mon + 1))).c_str(),
                   localTime.tm_year + 1900, localTime.tm_hour, localTime.tm_min));

  page.Heading(226, "Device Information");
  page.Row(244, Printf("Device ID:                   %d", static_cast<int>(doc.deviceId)));
  // The tag's characters up to its NUL, never past the field.
  std::string tag;
  for (std::size_t i = 0; i < kTagLength && doc.tag[i] != '\0'; ++i) tag += doc.tag[i];
  // A tag shorter than eight characters is aligned to the right: two characters get six blanks in
  // front.
  page.Row(262, Printf("Tag:                         %8s", tag.c_str()));
  // The high byte is the number before the point and the low byte the one after it: 0x0102 prints
  // as 1.2.
  page.Row(280, Printf("Hardware Revision:           %d.%d", doc.hardwareRevision >> 8, doc.hardwareRevision & 0xFF));
  page.Row(298, Printf("Software (firmware) Rev.:    %d.%d", doc.firmwareRevision >> 8, doc.firmwareRevision & 0xFF));
  // The date is held as day, month, and years since 1900. Unlike tm_mon above, the month is passed
  // on without adding 1.
  page.Row(316, Printf("Programmed Date:             %d %s %d", doc.programmedDate[0],
                       std::string(MonthAbbreviation(doc.programmedDate[1])).c_str(), doc.programmedDate[2] + 1900));

  page.Heading(352, "HART");
  const auto& address = doc.listenSlaveAddress;
  switch (doc.hartMode) {
    case HartMode::Normal:
      page.Row(370, "Operating Mode:              Normal Mode");
      break;
    case HartMode::Burst:
      page.Row(370, "Operating Mode:              Burst Mode");
      break;
    case HartMode::ListenPassive:
      page.Row(370, "Operating Mode:              Listen Mode");
      break;
    case HartMode::ListenSpecifiedSlave:
      page.Row(370, Printf("Operating Mode:              Listen Specific Mode to: %02X %02X %02X %02X %02X (Hex)",
                           address[0], address[1], address[2], address[3], address[4]));
      break;
    // An unknown mode leaves the row at 370 blank; the rows below have fixed places and do not
    // move.
    default:
      break;
  }
  // The auto-clear bit is not shown.
  page.Row(388, (doc.hartMasterFlags & HartMasterFlags::kSecondaryMaster) != 0
                    ? "Master Mode:                 Secondary Master"
                    : "Master Mode:                 Primary Master");
  page.Row(406, Printf("Slave Polling Address:       %d", doc.hartPollingAddress));
  page.Row(424, Printf("Polling Retries:             %d", doc.hartRetries));
}

// Every selector counts whatever the model has and whether the curve is on.
bool AnyScaledSource(const CTEPConfigurationDoc& doc) {
  // The display byte packs two codes, one in each half: 0x52 holds 2 and 5. The curve byte also
  // carries the enabled flag, so it is masked to leave only the source code.
  for (const unsigned source :
       {unsigned{doc.alarm1Source}, unsigned{doc.alarm2Source}, doc.displaySources & 0x0Fu,
        unsigned{doc.displaySources} >> 4, doc.curveControl & unsigned{CurveControl::kSourceMask},
        unsigned{doc.ao1Source}, unsigned{doc.ao2Source}, unsigned{doc.ao3Source}}) {
    if (VariableSource::IsScaled(static_cast<BYTE>(source))) return true;
  }
  return false;
}

// Both arrays hold a zero and a full in turn, so variable n, counted from 0, uses elements 2n and
// 2n + 1. The empty strings are blank rows between the variables. The eleven rows end at 658 when
// the heading is at 460, which puts the next heading at 694.
void AddScaling(ReportWriter& page, const CTEPConfigurationDoc& doc) {
  const auto& v = doc.variableRanges;
  const auto& s = doc.scaledRanges;
  page.Section("Scaling", {WithFloats("PV:                   Zero %f, Full %f", {v[0], v[1]}),
                           WithFloats("Scaled PV:            Zero %f, Full %f", {s[0], s[1]}), "",
                           WithFloats("SV:                   Zero %f, Full %f", {v[2], v[3]}),
                           WithFloats("Scaled SV:            Zero %f, Full %f", {s[2], s[3]}), "",
                           WithFloats("TV:                   Zero %f, Full %f", {v[4], v[5]}),
                           WithFloats("Scaled TV:            Zero %f, Full %f", {s[4], s[5]}), "",
                           WithFloats("QV:                   Zero %f, Full %f", {v[6], v[7]}),
                           WithFloats("Scaled QV:            Zero %f, Full %f", {s[6], s[7]})});
}

void AddCustomCurve(ReportWriter& page, const CTEPConfigurationDoc& doc) {
  // The source is not shown for a disabled curve, although it still counts when deciding whether
  // the scaling section appears.
  if ((doc.curveControl & CurveControl::kEnabled) == 0) {
    page.Section("Custom Curve", {"Custom Curve:                Disabled"});
    return;
  }
  page.Section("Custom Curve",
               {"Custom Curve:                Enabled",
                "Custom Curve Source:         " + SourceName(doc.curveControl & CurveControl::kSourceMask)});
}

std::string FailModeRow(BYTE failMode) {
  switch (failMode) {
    case OutputFailMode::High:
      return "Fail Mode:                   High";
    case OutputFailMode::Low:
      return "Fail Mode:                   Low";
    case OutputFailMode::HoldLast:
      return "Fail Mode:                   Hold Last";
    case OutputFailMode::HoldLastThenHigh:
      return "Fail Mode:                   Hold Last Then High";
    case OutputFailMode::HoldLastThenLow:
      return "Fail Mode:                   Hold Last Then Low";
    default:
      // Section drops the empty text but keeps its place, so a following row does not move up.
      return {};
  }
}

void AddOutput(ReportWriter& page, std::string heading, const OutputFields& out) {
  std::string source = "Output Source:               " + SourceName(out.source);
  std::string sourceRange = WithFloats("Source Range:                %f to %f", {out.sourceLow, out.sourceHigh});
  std::string outputRange = WithFloats("Output Range:                %.2f to %.2f mA", {out.outputLow, out.outputHigh});
  // A duration is printed only for the two modes in which holding gives way to high or low; plain
  // Hold Last has none. The extra row moves everything below it down by 18.
  if (out.failMode == OutputFailMode::HoldLastThenHigh || out.failMode == OutputFailMode::HoldLastThenLow) {
    page.Section(std::move(heading),
                 {std::move(source), std::move(sourceRange), std::move(outputRange), FailModeRow(out.failMode),
                  Printf("Hold Last Duration:          %d s", out.holdTime)});
  } else {
    page.Section(std::move(heading),
                 {std::move(source), std::move(sourceRange), std::move(outputRange), FailModeRow(out.failMode)});
  }
}

// The mode byte holds the alarm type together with separate flags for fail-safe and high, so each
// is masked out on its own. The number chooses only the heading and the spacing of the mask line;
// the settings come from the fields passed in.
void AddAlarm(ReportWriter& page, int number, const AlarmFields& alarm) {
  std::string heading = number == 1 ? "Alarm 1" : "Alarm 2";
  const char* safety = (alarm.mode & AlarmMode::kFailSafe) != 0 ? " (Fail Safe)" : " (Non Fail Safe)";
  std::string delay = Printf("Delay:                       %d", alarm.delay);
  // The type decides the rows: six for a trip alarm, four for a field device fault, two otherwise.
  // The high or low flag is looked at only for a trip alarm.
  switch (alarm.mode & AlarmMode::kTypeMask) {
    case AlarmType::Trip:
      page.Section(std::move(heading),
                   {Printf("Alarm Mode:                  Trip%s", safety),
                    "Alarm Source:                " + SourceName(alarm.source),
                    (alarm.mode & AlarmMode::kHighAlarm) != 0 ? "Alarm Trip Mode:             Trip High"
                                                              : "Alarm Trip Mode:             Trip Low",
                    WithFloats("Trip Point:                  %f", {alarm.tripPoint}),
                    WithFloats("Deadband:                    %f", {alarm.deadband}), std::move(delay)});
      return;
    case AlarmType::FieldDeviceFault: {
      const auto& m = alarm.statusMask;
      // Alarm 2's line has no blank before "(Hex)"; alarm 1's has one.
      page.Section(std::move(heading),
                   {Printf("Alarm Mode:                  Field Device Fault%s", safety),
                    Printf("Fault mask:                  %X (Hex)", alarm.faultMask),
                    Printf(number == 1 ? "Additional status mask:      %02X %02X %02X %02X %02X %02X (Hex)"
                                       : "Additional status mask:      %02X %02X %02X %02X %02X %02X(Hex)",
                           m[0], m[1], m[2], m[3], m[4], m[5]),
                    std::move(delay)});
      return;
    }
    default:  // 2 and 3: the module's own fault
      page.Section(std::move(heading), {Printf("Alarm Mode:                  TEP Fault%s", safety), std::move(delay)});
      return;
  }
}

std::string ParityRow(BYTE parity) {
  switch (parity) {
    case ModbusParity::None:
      return "Parity:                      None";
    case ModbusParity::Odd:
      return "Parity:                      Odd";
    case ModbusParity::Even:
      return "Parity:                      Even";
    default:
      // An unknown parity leaves the row blank, as in FailModeRow.
      return {};
  }
}

}  // namespace

std::vector<ReportLine> BuildReport(const CTEPConfigurationDoc& doc, BYTE modelByte, const std::tm& localTime) {
  ReportWriter page;
  AddFixedBlock(page, doc, localTime);

  // Without a scaled source this section takes no room at all and the custom curve's heading moves
  // up to 460.
  if (AnyScaledSource(doc)) AddScaling(page, doc);
  AddCustomCurve(page, doc);

  const bool hasModbus = (modelByte & kModelModbus) != 0;
  const bool hasThirdOutput = (modelByte & kModelThirdOutput) != 0;
  // The two low model bits combine so: 0x00 prints outputs 1 and 2, 0x01 all three, 0x02 none, and
  // 0x03 a single output without a number.
  if (!hasModbus) {
    AddOutput(page, "Analog Output 1", Output1(doc));
    AddOutput(page, "Analog Output 2", Output2(doc));
  }
  if (hasThirdOutput) {
    // Beside MODBUS the one output is output 1.
    if (hasModbus) {
      AddOutput(page, "Analog Output", Output1(doc));
    } else {
      AddOutput(page, "Analog Output 3", Output3(doc));
    }
  }

  // With scaling, an enabled curve and three outputs that each show a hold duration, this heading
  // falls at 1144 and a trip alarm's last row at 1252, below the page's 1200 units.
  if ((modelByte & kModelAlarms) != 0) {
    AddAlarm(page, 1,
             {doc.alarm1Mode, doc.alarm1Source, doc.alarm1TripPoint, doc.alarm1Deadband, doc.alarm1Delay,
              doc.alarm1FaultMask, doc.alarm1StatusMask});
  }
  if ((modelByte & kModelSecondAlarm) != 0) {
    AddAlarm(page, 2,
             {doc.alarm2Mode, doc.alarm2Source, doc.alarm2TripPoint, doc.alarm2Deadband, doc.alarm2Delay,
              doc.alarm2FaultMask, doc.alarm2StatusMask});
  }

  if (hasModbus) {
    // A baud index past the table leaves the label without a value, while an unknown parity drops
    // its whole row.
    page.Section("MODBUS Settings",
                 {Printf("Address:                     %d", doc.modbusAddress),
                  "Baud Rate:                   " + std::string(NameOf(ReportBaudNames, doc.modbusBaudIndex)),
                  ParityRow(doc.modbusParity)});
  }
  return std::move(page).Take();
}
