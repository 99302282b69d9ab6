// A user's actions on a control, as the events wx gets from GTK for them,
// sent straight to the control. Nothing goes through the display's pointer
// or keyboard: other tests run on the same display meanwhile, and real
// input would reach whichever of their windows lies on top.
//
// As for a user, only a control that is shown and enabled (its parents
// too) can be acted on; any other fails the test and is left alone.
#pragma once

#include <string_view>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxString;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;
class wxWindow;

namespace guitest {

// The radio marked, then its wxEVT_RADIOBUTTON; also when it was marked
// already, as GTK reports that click too.
void Click(wxRadioButton& radio);
// The box toggled, then its wxEVT_CHECKBOX.
void Click(wxCheckBox& box);
// Its wxEVT_BUTTON.
void Click(wxButton& button);
// The radio, check box or button with that id below `within`.
void Click(wxWindow& within, int id);

// The item chosen, then the list's wxEVT_CHOICE.
void Select(wxChoice& list, int index);

// A click on an arrow: wxEVT_SPIN_UP or wxEVT_SPIN_DOWN with the position
// it leads to; unless a handler vetoes it the control takes that position
// and sends wxEVT_SPIN. An arrow at its limit (greyed out in GTK) sends
// nothing; the controls here do not wrap. True when the control took the
// step.
bool Spin(wxSpinButton& spin, bool up);

// One key: wxEVT_KEY_DOWN, then wxEVT_CHAR, each only when no handler took
// the one before; a key that gets past both does in the edit what GTK
// does with it (a character is written at the insertion point, through the
// edit's own filters such as upper case and its length limit; Backspace,
// Delete, the arrows, Home and End edit and move). True when it got past
// the handlers.
bool Press(wxTextCtrl& edit, int key);
// Each character of `text` (UTF-8) pressed in turn.
void Type(wxTextCtrl& edit, std::string_view text);

// `text` typed into the editor of a grid's cell (row and column from 0),
// then the edit ended as Enter ends it, and what that brings about run.
void TypeInCell(wxGrid& grid, int row, int column, const wxString& text);

}  // namespace guitest
