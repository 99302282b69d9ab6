/*
 * Keeps two sets of key bindings in compile-time arrays, exposes both through spans, and builds a
 * wxAcceleratorTable from the first set alone on each call.
 */
#include "resources/accelerators.h"

#include <array>
#include <vector>

#include "resources/resource_ids.h"

namespace res {
namespace {

constexpr auto kOwn = std::to_array<AcceleratorKey>({
    {wxACCEL_CTRL, 'N', ID_FILE_NEW},
    {wxACCEL_CTRL, 'O', ID_FILE_OPEN},
    {wxACCEL_CTRL, 'S', ID_FILE_SAVE},
    {wxACCEL_CTRL, 'P', ID_FILE_PRINT},
    {wxACCEL_NORMAL, WXK_F1, ID_TEP_MANUAL},
});

constexpr auto kFramework = std::to_array<AcceleratorKey>({
    {wxACCEL_CTRL, 'Z', ID_EDIT_UNDO},
    {wxACCEL_ALT, WXK_BACK, ID_EDIT_UNDO},
    {wxACCEL_CTRL, 'X', ID_EDIT_CUT},
    {wxACCEL_SHIFT, WXK_DELETE, ID_EDIT_CUT},
    {wxACCEL_CTRL, 'C', ID_EDIT_COPY},
    {wxACCEL_CTRL, WXK_INSERT, ID_EDIT_COPY},
    {wxACCEL_CTRL, 'V', ID_EDIT_PASTE},
    {wxACCEL_SHIFT, WXK_INSERT, ID_EDIT_PASTE},
    {wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE},
    {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE},
});

}  // namespace

// The header's extern declaration gives these const spans external linkage; without it each would
// be private to this source file.
const std::span<const AcceleratorKey> kMainFrameAccelerators{kOwn};
const std::span<const AcceleratorKey> kUnhandledFrameworkAccelerators{kFramework};

wxAcceleratorTable MakeMainFrameAcceleratorTable() {
  std::vector<wxAcceleratorEntry> entries;
  for (const AcceleratorKey& key : kMainFrameAccelerators) {
    // The command is the shifted wx id, so Ctrl+N sends 27600 and not resource number 57600.
    entries.emplace_back(key.flags, key.keyCode, key.command);
  }
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

}  // namespace res
