// The checks that pages and dialogs make of an edit when the focus leaves it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/com/types.h"

class wxWindow;

// Runs `check` each time the user moves the focus away from `edit` to another
// control of its window, once the toolkit has finished moving it: a box or a
// focus change inside the focus event itself would upset the toolkit's own
// focus handling. A focus that goes out of the window (to another program,
// or to a box) checks nothing: the edit is found as it was left. A focus loss
// while a check or a data exchange runs is no move of the user's (the focus
// went to their box, or to the entry an exchange refused) and checks
// nothing, as the framework locks out a window's control notifications
// during its exchange; the check or exchange puts the focus where it belongs.
void BindFocusLossCheck(wxWindow& edit, std::function<void()> check);

// Held by the framework's UpdateData while a window's exchange runs, so that
// the focus losses it brings about check nothing.
class ExchangeLockout {
 public:
  ExchangeLockout();
  ~ExchangeLockout();
  ExchangeLockout(const ExchangeLockout&) = delete;
  ExchangeLockout& operator=(const ExchangeLockout&) = delete;
};

// The box of a check that found its value out of range, owned by `owner`,
// with the exclamation icon; with `sound` the error sound first.
void ShowCheckBox(wxWindow& owner, std::string_view text, std::string_view caption, bool sound);
