// Accelerator table 128 of the main frame, as data.
#pragma once

#include <span>

#include <wx/accel.h>

namespace res {

struct AcceleratorKey {
  int flags;    // wxACCEL_CTRL, wxACCEL_SHIFT, wxACCEL_ALT or wxACCEL_NORMAL
  int keyCode;  // a character or a WXK_ code
  int command;
};

// The keys of the program's own commands: Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P and
// F1 (the user manual).
extern const std::span<const AcceleratorKey> kMainFrameAccelerators;

// The framework's edit and pane keys that the table also holds and nothing in
// the program handles (Ctrl+C, Shift+Delete, F6 ...). Kept as data only: as
// frame accelerators they would take Copy, Cut, Paste and Undo from the
// text controls, so MakeMainFrameAcceleratorTable leaves them out.
extern const std::span<const AcceleratorKey> kUnhandledFrameworkAccelerators;

// The frame's wxAcceleratorTable of kMainFrameAccelerators.
wxAcceleratorTable MakeMainFrameAcceleratorTable();

}  // namespace res
