// A radio group with no button marked, as a dialog's radio buttons can be
// left: GTK always keeps one button of a group active, so each group gets a
// hidden member of its own that holds the mark instead.
#pragma once

class wxRadioButton;

namespace platform::wx {

// Clears every visible button of `member`'s group. No event is sent.
void ClearRadioGroup(wxRadioButton& member);

}  // namespace platform::wx
