// MessageBoxA's boxes as wx message dialogs. The box's type (MB_* buttons,
// icon and default button) becomes the dialog's style and labels, and the
// button pressed comes back as the Windows answer (IDOK, IDYES, ...). The
// boxes are real modal wx dialogs, so wxModalDialogHook sees each of them.
#pragma once

#include <wx/msgdlg.h>

#include <vector>

#include "platform/ui/message_box.h"

namespace platform::wx {

class MessageBoxDialog : public wxMessageDialog {
 public:
  // A null parent: the application's top window.
  MessageBoxDialog(wxWindow* parent, const MessageBoxRequest& request);

  UINT BoxType() const { return type_; }

  // The Windows answers of the box's buttons, left to right.
  std::vector<int> Buttons() const;

  // The Windows answer for what ShowModal returned. A dialog closed without
  // a button answers as Escape would: Cancel where the box has it, else its
  // last button.
  int WindowsAnswer(int wxReturn) const;

  // What ShowModal returns for one of the box's buttons; wxID_NONE for an
  // answer that is not a button of this box.
  int WxReturnFor(int windowsAnswer) const;

 private:
  UINT type_;
};

// The wx style (buttons, default button and icon) of a box's type.
long MessageDialogStyle(UINT type);

// Shows the box modally and returns the Windows answer. Off the main thread,
// or before the application exists, the box goes to standard error and the
// answer is its default button, as without a handler.
int ShowMessageBox(const MessageBoxRequest& request);

// Points MessageBoxA at ShowMessageBox for the rest of the process.
void InstallMessageBoxHandler();

}  // namespace platform::wx
