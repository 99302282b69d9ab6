// The printed report of a configuration: one page of text lines, each at
// its place on a logical page of 900 x 1200 units (origin top left, y down,
// a line's place is the top left of its text), in one of three fonts. The
// page is built without a window; the view's print hook only draws it.
#pragma once

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

class CTEPConfigurationDoc;

inline constexpr int kReportPageWidth = 900;
inline constexpr int kReportPageHeight = 1200;

enum class ReportFont { Title, Heading, Text };

// The face of all three fonts.
inline constexpr std::string_view kReportFontFace = "Courier New";

// A font as the page gives it, in page units. A positive height is the
// character cell's height, a negative one the character's height without
// the cell's internal leading; width is the average character width.
struct ReportFontSpec {
  int height;
  int width;
  int weight;  // 400 normal, 700 bold
  bool underline;
};
ReportFontSpec ReportFontSpecOf(ReportFont font);

// How a line's bytes are characters: the module's texts (the tag) are bytes
// of its code page, Windows-1252, as the pages show them; the file's path is
// one of the program's own names, in UTF-8.
enum class ReportText { Module, FileName };

struct ReportLine {
  ReportFont font;
  int x;
  int y;
  std::string text;
  ReportText kind = ReportText::Module;
};

// The names the report gives the source codes (12 characters each) and the
// MODBUS baud indexes (6 characters each). A code past its table shows
// nothing after its label.
extern const std::array<std::string_view, 12> ReportSourceNames;
extern const std::array<std::string_view, 7> ReportBaudNames;

// The page for the document as it stands (its path included), the module's
// model byte and the local time of the printout. A row the configuration
// leaves empty is not in the list; it still takes its place, so the lines
// below it stand where they would. Lines below the page's bottom are kept:
// they fall outside the printable area.
std::vector<ReportLine> BuildReport(const CTEPConfigurationDoc& doc, BYTE modelByte, const std::tm& localTime);
