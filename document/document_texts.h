// The view's texts of the document: the module's identity and its tag.
#pragma once

#include <array>
#include <string>
#include <string_view>

class CTEPConfigurationDoc;

// "Jan" .. "Dec" for the months 1 to 12; three blanks for 0 or a month above 12.
std::string_view MonthAbbreviation(unsigned month);

// The device information: device ID, hardware and software revisions and
// the programming date, one per line ("\r\r\n" between them); in engineering
// mode the software revision in three parts from the extended revision.
std::string TepInfoText(const CTEPConfigurationDoc& doc, bool engineering);

// The tag as the view shows it: its eight characters up to a NUL, without
// the trailing blanks; a tag of blanks only shows as one blank.
std::string TagTextFromTag(const std::array<char, 9>& tag);
// The edit's text as the tag: padded with blanks to eight characters or cut
// to eight; the NUL after them stays.
void TagFromTagText(std::string_view text, std::array<char, 9>& tag);
