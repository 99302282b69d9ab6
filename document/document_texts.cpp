/*
 * Formats the module's identity as lines of text and converts the tag between its fixed array and
 * the text of the edit. The document is only read; the one thing changed is the tag array handed
 * to TagFromTagText.
 */
#include "document/document_texts.h"

#include <cstdio>

#include "document/configuration_doc.h"

std::string_view MonthAbbreviation(unsigned month) {
  // Entry 0 holds the blanks, so a month number is its own index.
  static constexpr std::array<std::string_view, 13> kMonths = {"   ", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month < kMonths.size() ? kMonths[month] : kMonths[0];
}

std::string TepInfoText(const CTEPConfigurationDoc& doc, bool engineering) {
  const unsigned day = doc.programmedDate[0];
  const std::string month(MonthAbbreviation(doc.programmedDate[1]));
  const unsigned year = doc.programmedDate[2] + 1900u;
  // The high byte is the major part and the low byte the minor: 0x0203 shows as 2.3.
  const unsigned hardwareMajor = doc.hardwareRevision >> 8, hardwareMinor = doc.hardwareRevision & 0xFFu;
  char text[160];
  if (engineering) {
    // 0x00010203 shows as 1.2.03; the top byte is left out.
    const DWORD revision = doc.extendedSoftwareRevision;
    std::snprintf(text, sizeof text, "Device ID: %u\r\r\nHW Rev: %u.%u\r\r\nSW Rev: %u.%u.%02u\r\r\nProg Date: %u %s %u",
                  static_cast<unsigned>(doc.deviceId), hardwareMajor, hardwareMinor,
                  static_cast<unsigned>((revision >> 16) & 0xFFu), static_cast<unsigned>((revision >> 8) & 0xFFu),
                  static_cast<unsigned>(revision & 0xFFu), day, month.c_str(), year);
  } else {
    std::snprintf(text, sizeof text, "Device ID: %u\r\r\nHW Rev: %u.%u\r\r\nSW Rev: %u.%u\r\r\nProg Date: %u %s %u",
                  static_cast<unsigned>(doc.deviceId), hardwareMajor, hardwareMinor,
                  static_cast<unsigned>(doc.firmwareRevision >> 8), static_cast<unsigned>(doc.firmwareRevision & 0xFFu),
                  day, month.c_str(), year);
  }
  return text;
}

std::string TagTextFromTag(const std::array<char, 9>& tag) {
  std::string text;
  for (std::size_t i = 0; i < 8 && tag[i] != '\0'; ++i) text += tag[i];
  const auto last = text.find_last_not_of(' ');
  // A tag that starts with NUL stays empty, unlike one of blanks.
  if (last == std::string::npos) return text.empty() ? text : std::string(" ");
  text.erase(last + 1);
  return text;
}

void TagFromTagText(std::string_view text, std::array<char, 9>& tag) {
  // Index 8 is not written, so the terminator must already be there.
  for (std::size_t i = 0; i < 8; ++i) tag[i] = i < text.size() ? text[i] : ' ';
}
