/*
 * Maps numeric resource ids to fixed program text through one compile-time table sorted by id.
 * LoadProgramString finds an entry by binary search, and StatusBarPrompt and Tooltip both call it,
 * then cut the result at the first newline: the prompt lies before it, the tooltip after. Nothing
 * is allocated or changed at run time, and the returned views point into string literals, so they
 * stay valid for the whole run.
 */
#include "resources/strings.h"

#include <algorithm>
#include <array>

#include "resources/resource_ids.h"

namespace res {
namespace {

// Has no newline, so the recent-file entries sharing it yield a prompt but an empty tooltip.
constexpr std::string_view kOpenRecentFile = "Open this configuration";

// Keep rows in ascending numeric id order, whatever their names suggest; a new row must go where
// its id's value falls.
constexpr auto kEntries = std::to_array<StringEntry>({
    {IDR_MAINFRAME,
     "TEP Configuration\n\nTEPCon\nTEP Files (*.cfg)\n.cfg\nTEPConfiguration.Quillon Industries Datat\n"
     "TEPCon Quillon Industries Data"},
    {ID_TEP_MANUAL, "TEP Manual\nTEP Manual"},
    {ID_DOWNLOAD, "Download Configuration\nDownload Configuration"},
    {ID_MONITOR, "Monitor process variables\nMonitor"},
    {ID_STOP, "Stop!\nStop!"},
    {ID_UPLOAD, "Upload Configuration\nUpload Configuration"},
    {ID_STOP_MONITORING, "Stop Monitoring\nStop!"},
    {ID_MONITOR_HART, "Monitor HART Variables\nMonitor HART Variables"},
    {ID_DEFAULT_CALIBRATION, "Forces TEP to take the default calibration"},
    {ID_SET_TEP_ID, "Used to set the TEP's device ID, revision and tag"},
    {ID_QUICK_SET_HART, "Quick set HART mode\nQuick set HART mode"},
    {ID_QUICK_SET_ALARM_MODE, "Quick set alarm mode\nQuick set alarm mode"},
    {ID_QUICK_SET_DISPLAY, "Quick set display mode\nQuick set display mode"},
    {ID_QUICK_SET_TAG_PROMPT, "Quick set tag\nQuick set tag"},
    {ID_QUICK_SET_TAG, "Quick set TEP's tag\nQuick set TEP's tag"},
    {ID_QUICK_SET_ALARMS, "Quick Set Alarms Mode\nQuick Set Alarms"},
    {IDS_APP_TITLE, "TEP Configuration"},
    {IDS_IDLE_MESSAGE, " "},
    {ID_FILE_NEW, "Set default configuration\nDefault Configuration"},
    {ID_FILE_OPEN, "Open a saved configuration\nOpen Configuration"},
    {ID_FILE_SAVE, "Save the current configuration\nSave Configuration"},
    {ID_FILE_SAVE_AS, "Save the current configuration with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the current configuration\nPrint Configuration"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1 + 0, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 1, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 2, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 3, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 4, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 5, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 6, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 7, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 8, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 9, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 10, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 11, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 12, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 13, kOpenRecentFile},
    {ID_FILE_MRU_FILE1 + 14, kOpenRecentFile},
    {ID_FILE_MRU_LAST, kOpenRecentFile},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {IDS_INDICATOR_CAPS, "CAP"},
    {IDS_INDICATOR_NUM, "NUM"},
    {IDS_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {IDS_MUST_BE_IDLE, "Program must be idle to exit"},
});

// The binary search relies on this order; a misplaced row stops the build instead of making
// lookups miss.
static_assert(std::ranges::is_sorted(kEntries, {}, &StringEntry::id));
// In a sorted table equal ids are neighbours, so checking adjacent pairs is enough to rule out
// duplicates.
static_assert(std::ranges::adjacent_find(kEntries, {}, &StringEntry::id) == kEntries.end());

}  // namespace

const std::span<const StringEntry> kStringTable{kEntries};

// An unknown id gives an empty view, not an error.
std::string_view LoadProgramString(int id) {
  // Yields the first entry whose id is not less than the requested one, which may be a different
  // id or the end, hence both checks below.
  const auto found = std::ranges::lower_bound(kEntries, id, {}, &StringEntry::id);
  return found != kEntries.end() && found->id == id ? found->text : std::string_view{};
}

std::string_view StatusBarPrompt(int id) {
  const std::string_view text = LoadProgramString(id);
  // Without a newline, find returns npos and substr clamps it, so the whole text is the prompt.
  return text.substr(0, text.find('\n'));
}

std::string_view Tooltip(int id) {
  const std::string_view text = LoadProgramString(id);
  const auto newline = text.find('\n');
  // "Stop!\nStop!" has its newline at index 5, so the tooltip starts at 6. The npos test is needed
  // because npos + 1 wraps to 0 and would return the whole prompt as a tooltip.
  return newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
}

}  // namespace res
