/*
 * Translates between the Windows description of a message box and wxMessageDialog. Tables of
 * Button pair each Windows answer with the wx id that stands in for it, and ButtonSet picks the
 * table from the box's type. That one table gives the dialog its style and custom labels and, once
 * ShowModal returns, turns the wx id back into the Windows answer. ShowMessageBox runs this
 * sequence, and InstallMessageBoxHandler makes it the handler behind MessageBoxA.
 */
#include "platform/wx/message_box_dialog.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <array>
#include <cstdio>
#include <span>

#include "platform/wx/wx_text.h"

namespace platform::wx {

namespace {

struct Button {
  int windowsId;
  int wxId;
  const char* label;  // nullptr: wx's own label for the button
};

// wxMessageDialog has OK, Cancel, Yes and No; Abort, Retry and Ignore borrow
// one of them with their own label.
constexpr Button kOk{IDOK, wxID_OK, nullptr};
constexpr Button kCancel{IDCANCEL, wxID_CANCEL, nullptr};
constexpr Button kYes{IDYES, wxID_YES, nullptr};
constexpr Button kNo{IDNO, wxID_NO, nullptr};
constexpr Button kAbort{IDABORT, wxID_YES, "&Abort"};
constexpr Button kRetryOfThree{IDRETRY, wxID_NO, "&Retry"};
constexpr Button kIgnore{IDIGNORE, wxID_CANCEL, "&Ignore"};
constexpr Button kRetry{IDRETRY, wxID_OK, "&Retry"};

// The order within a set matters: the default-button index counts along it, Buttons() reports it,
// and WindowsAnswer can fall back to its last entry.
constexpr std::array<Button, 1> kOkSet{kOk};
constexpr std::array<Button, 2> kOkCancelSet{kOk, kCancel};
constexpr std::array<Button, 3> kAbortRetryIgnoreSet{kAbort, kRetryOfThree, kIgnore};
constexpr std::array<Button, 3> kYesNoCancelSet{kYes, kNo, kCancel};
constexpr std::array<Button, 2> kYesNoSet{kYes, kNo};
constexpr std::array<Button, 2> kRetryCancelSet{kRetry, kCancel};

// An unknown button set is an OK box, as DefaultAnswer has it.
std::span<const Button> ButtonSet(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return kOkCancelSet;
    case MB_ABORTRETRYIGNORE: return kAbortRetryIgnoreSet;
    case MB_YESNOCANCEL: return kYesNoCancelSet;
    case MB_YESNO: return kYesNoSet;
    case MB_RETRYCANCEL: return kRetryCancelSet;
    default: return kOkSet;
  }
}

long ButtonStyle(int wxId) {
  switch (wxId) {
    case wxID_OK: return wxOK;
    case wxID_CANCEL: return wxCANCEL;
    // Yes and No share one flag that shows both, so a set that uses either id has to contain both.
    default: return wxYES_NO;
  }
}

long DefaultButtonStyle(int wxId) {
  switch (wxId) {
    case wxID_CANCEL: return wxCANCEL_DEFAULT;
    case wxID_YES: return wxYES_DEFAULT;
    case wxID_NO: return wxNO_DEFAULT;
    default: return wxOK_DEFAULT;
  }
}

long IconStyle(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return wxICON_ERROR;
    case MB_ICONQUESTION: return wxICON_QUESTION;
    case MB_ICONEXCLAMATION: return wxICON_WARNING;
    case MB_ICONASTERISK: return wxICON_INFORMATION;
    default: return wxICON_NONE;
  }
}

// Returns null both for a button the set lacks and for one that keeps wx's own label, so a result
// means there is a custom label to apply.
const Button* FindLabel(std::span<const Button> set, int wxId) {
  for (const auto& button : set) {
    if (button.wxId == wxId) return button.label != nullptr ? &button : nullptr;
  }
  return nullptr;
}

wxMessageDialogBase::ButtonLabel LabelFor(std::span<const Button> set, int wxId) {
  if (const Button* button = FindLabel(set, wxId)) return wxMessageDialogBase::ButtonLabel(button->label);
  return wxMessageDialogBase::ButtonLabel(wxId);
}

}  // namespace

long MessageDialogStyle(UINT type) {
  const auto set = ButtonSet(type);
  long style = IconStyle(type);
  for (const auto& button : set) style |= ButtonStyle(button.wxId);
  // A default button past the set's end is its first, as DefaultAnswer has it.
  const std::size_t defaultIndex = (type & MB_DEFMASK) >> 8;
  style |= DefaultButtonStyle(set[defaultIndex < set.size() ? defaultIndex : 0].wxId);
  return style;
}

MessageBoxDialog::MessageBoxDialog(wxWindow* parent, const MessageBoxRequest& request)
    : wxMessageDialog(parent, ToWx(request.text), ToWx(request.caption), MessageDialogStyle(request.type)),
      type_(request.type) {
  const auto set = ButtonSet(type_);
  // Yes has a custom label only in Abort/Retry/Ignore, and OK only in Retry/Cancel; the other
  // boxes match neither branch and keep wx's labels.
  if (FindLabel(set, wxID_YES) != nullptr) {
    SetYesNoCancelLabels(LabelFor(set, wxID_YES), LabelFor(set, wxID_NO), LabelFor(set, wxID_CANCEL));
  } else if (FindLabel(set, wxID_OK) != nullptr) {
    SetOKCancelLabels(LabelFor(set, wxID_OK), LabelFor(set, wxID_CANCEL));
  }
}

std::vector<int> MessageBoxDialog::Buttons() const {
  std::vector<int> ids;
  for (const auto& button : ButtonSet(type_)) ids.push_back(button.windowsId);
  return ids;
}

int MessageBoxDialog::WindowsAnswer(int wxReturn) const {
  const auto set = ButtonSet(type_);
  // The lookup must use this box's own set, since one wx id has several meanings: wxID_NO is IDNO
  // in a Yes/No box but IDRETRY in Abort/Retry/Ignore.
  for (const auto& button : set) {
    if (button.wxId == wxReturn) return button.windowsId;
  }
  for (const auto& button : set) {
    if (button.windowsId == IDCANCEL) return IDCANCEL;
  }
  // Reached only by sets without IDCANCEL: an OK box gives IDOK and a Yes/No box IDNO.
  return set.back().windowsId;
}

int MessageBoxDialog::WxReturnFor(int windowsAnswer) const {
  for (const auto& button : ButtonSet(type_)) {
    if (button.windowsId == windowsAnswer) return button.wxId;
  }
  return wxID_NONE;
}

int ShowMessageBox(const MessageBoxRequest& request) {
  if (wxTheApp == nullptr || !wxIsMainThread()) {
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return DefaultAnswer(request.type);
  }
  // The cast from void* is unchecked, so a non-null owner must have been stored as a wxWindow
  // pointer.
  wxWindow* parent = static_cast<wxWindow*>(request.owner);
  if (parent == nullptr) parent = wxTheApp->GetTopWindow();
  MessageBoxDialog dialog(parent, request);
  return dialog.WindowsAnswer(dialog.ShowModal());
}

// The handler returned by the setter is discarded, so a caller who wants to restore it later must
// use SetMessageBoxHandler directly.
void InstallMessageBoxHandler() { SetMessageBoxHandler(ShowMessageBox); }

}  // namespace platform::wx
