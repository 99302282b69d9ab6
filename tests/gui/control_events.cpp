/*
 * Stands in for a user at the controls: each action first checks that the control can be reached,
 * then changes its state and sends it the matching wx event by hand. The handlers run inside the
 * call, so their effects are there when it returns. Spin and key presses ask the handlers first,
 * and the control changes only if none objects. Typing a text and clicking by id are built on the
 * single-key and per-control actions.
 */
#include "tests/gui/control_events.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "tests/gui/event_loop.h"

namespace guitest {

namespace {

// Whether a user could reach the control; fails the test when not.
bool Reachable(wxWindow& control) {
  // Kept apart from the enabled check so that the message can name the cause; a control both
  // hidden and disabled is reported as hidden.
  const bool shown = control.IsShownOnScreen();
  if (shown && control.IsEnabled()) return true;
  ADD_FAILURE() << control.GetClassInfo()->GetClassName() << " " << control.GetId() << " \""
                << control.GetLabel().utf8_string() << "\" is " << (shown ? "disabled" : "hidden")
                << ": no user can reach it";
  return false;
}

void SendCommand(wxWindow& control, wxEventType type, int value) {
  wxCommandEvent event(type, control.GetId());
  event.SetEventObject(&control);
  event.SetInt(value);
  control.ProcessWindowEvent(event);
}

// Keys that GTK's key handling reports with a character code of their own.
bool HasCharacterCode(int key) { return key > 0 && key < WXK_START; }

// False when a handler took the event.
bool PassedOn(wxTextCtrl& edit, wxEventType type, int key) {
  wxKeyEvent event(type);
  event.SetEventObject(&edit);
  event.SetId(edit.GetId());
  // For 'a' (97) the key-down carries key code 65 with character 97, and the char event 97 in
  // both. An arrow key has no character, so it carries WXK_NONE.
  event.m_uniChar = static_cast<wxChar>(HasCharacterCode(key) ? key : WXK_NONE);
  // A letter's key is its capital; its character is itself.
  const bool letter = key >= 'a' && key <= 'z';
  event.m_keyCode = type == wxEVT_KEY_DOWN && letter ? key - 'a' + 'A' : key;
  // A handler that calls Skip() leaves the event unprocessed, so it counts as passed on.
  return !edit.ProcessWindowEvent(event);
}

// What a GTK entry does with a key nobody took.
void EditAsGtkDoes(wxTextCtrl& edit, int key) {
  // A read-only edit ignores the key, yet Press still returns true, as no handler took it.
  if (!edit.IsEditable()) return;
  long from = 0;
  long to = 0;
  edit.GetSelection(&from, &to);
  const long at = edit.GetInsertionPoint();
  const long last = edit.GetLastPosition();
  switch (key) {
    case WXK_BACK:
      if (from != to) {
        edit.Remove(from, to);
      } else if (at > 0) {
        edit.Remove(at - 1, at);
      }
      return;
    case WXK_DELETE:
      if (from != to) {
        edit.Remove(from, to);
      } else if (at < last) {
        edit.Remove(at, at + 1);
      }
      return;
    case WXK_LEFT:
      // A selection collapses to its near end instead of moving by one: with 2 to 5 selected, Left
      // goes to 2 and Right to 5.
      edit.SetInsertionPoint(from != to ? from : std::max(at - 1, 0L));
      return;
    case WXK_RIGHT:
      edit.SetInsertionPoint(from != to ? to : std::min(at + 1, last));
      return;
    case WXK_HOME:
      edit.SetInsertionPoint(0);
      return;
    case WXK_END:
      edit.SetInsertionPointEnd();
      return;
    default:
      // Written over the selection, through the edit's filters.
      if (key >= WXK_SPACE && key != WXK_DELETE && key < WXK_START) edit.WriteText(wxString(wxUniChar(key)));
      return;
  }
}

}  // namespace

void Click(wxRadioButton& radio) {
  if (!Reachable(radio)) return;
  // SetValue sends no event of its own, so the handlers hear of the click only through the one
  // sent next.
  radio.SetValue(true);
  SendCommand(radio, wxEVT_RADIOBUTTON, 1);
}

void Click(wxCheckBox& box) {
  if (!Reachable(box)) return;
  box.SetValue(!box.GetValue());
  SendCommand(box, wxEVT_CHECKBOX, box.GetValue() ? 1 : 0);
}

void Click(wxButton& button) {
  if (!Reachable(button)) return;
  SendCommand(button, wxEVT_BUTTON, 0);
}

void Click(wxWindow& within, int id) {
  wxWindow* control = within.FindWindow(id);
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << id;
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
    Click(*radio);
  } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
    Click(*box);
  } else if (auto* button = dynamic_cast<wxButton*>(control)) {
    Click(*button);
  } else {
    ADD_FAILURE() << "control " << id << " is a " << control->GetClassInfo()->GetClassName() << ", not for a click";
  }
}

void Select(wxChoice& list, int index) {
  if (!Reachable(list)) return;
  list.SetSelection(index);
  wxCommandEvent chosen(wxEVT_CHOICE, list.GetId());
  chosen.SetEventObject(&list);
  chosen.SetInt(index);
  // Read back after SetSelection, so the event carries the text of the new item.
  chosen.SetString(list.GetStringSelection());
  list.ProcessWindowEvent(chosen);
}

bool Spin(wxSpinButton& spin, bool up) {
  if (!Reachable(spin)) return false;
  const int to = spin.GetValue() + (up ? 1 : -1);
  // At a maximum of 10, an upward step leads to 11 and ends here, before any event.
  if (to < spin.GetMin() || to > spin.GetMax()) return false;
  wxSpinEvent step(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin.GetId());
  step.SetEventObject(&spin);
  step.SetPosition(to);
  // A veto counts only if a handler processed the event. The value is still the old one while this
  // handler runs.
  if (spin.ProcessWindowEvent(step) && !step.IsAllowed()) return false;
  spin.SetValue(to);
  wxSpinEvent moved(wxEVT_SPIN, spin.GetId());
  moved.SetEventObject(&spin);
  moved.SetPosition(to);
  spin.ProcessWindowEvent(moved);
  return true;
}

bool Press(wxTextCtrl& edit, int key) {
  if (!Reachable(edit)) return false;
  // The short circuit keeps the char event from being sent once the key-down was taken.
  if (!PassedOn(edit, wxEVT_KEY_DOWN, key) || !PassedOn(edit, wxEVT_CHAR, key)) return false;
  EditAsGtkDoes(edit, key);
  return true;
}

void Type(wxTextCtrl& edit, std::string_view text) {
  // Press's result is ignored, so a character that a handler takes does not stop those after it.
  for (const wxUniChar c : wxString::FromUTF8(text.data(), text.size())) Press(edit, static_cast<int>(c.GetValue()));
}

void TypeInCell(wxGrid& grid, int row, int column, const wxString& text) {
  if (!Reachable(grid)) return;
  grid.SetGridCursor(row, column);
  grid.EnableCellEditControl();
  ASSERT_TRUE(grid.IsCellEditControlShown());
  wxGridCellEditor* editor = grid.GetCellEditor(row, column);
  auto* edit = dynamic_cast<wxTextCtrl*>(editor->GetWindow());
  // GetCellEditor added a reference that the caller must release; doing it before the assertion
  // releases it on failure too. The grid's own reference keeps the editor and its window alive.
  editor->DecRef();
  ASSERT_NE(edit, nullptr);
  edit->SetValue(text);
  // Closing the editor is what saves its text into the cell.
  grid.DisableCellEditControl();
  ProcessPendingAndIdle();
}

}  // namespace guitest
