// Every modal dialog a GUI test meets goes through here (wxModalDialogHook):
// message boxes, file and folder dialogs and the program's own dialogs. Each
// is recorded and answered from the answers the test scripted, in order. A
// dialog with no answer left fails the test and is answered with Cancel (or
// No, or its last button), so no test ever waits for a person.
#pragma once

#include <wx/defs.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/types.h"
#include "platform/ui/message_box.h"

class wxDialog;
class wxWindow;

namespace guitest {

enum class DialogKind { MessageBox, FileDialog, DirDialog, Dialog };
enum class DialogIcon { None, Error, Warning, Question, Information };

struct DialogRecord {
  DialogKind kind = DialogKind::Dialog;
  std::string className;  // wx's class name: "wxMessageDialog", "wxFileDialog", ...
  std::string caption;    // the title bar
  std::string message;    // a message box's text; a file or folder dialog's prompt
  long style = 0;         // the dialog's wx style (a message box: buttons, icon, default)
  DialogIcon icon = DialogIcon::None;  // the icon a message box shows
  UINT boxType = 0;                    // MessageBoxA's MB_* type for its boxes, else 0
  std::vector<std::string> buttons;    // a message box's button labels, as shown
  wxWindow* parent = nullptr;
  std::string directory;  // a file or folder dialog's folder as opened
  std::string fileName;   // a file dialog's file name as opened
  std::string wildcard;   // a file dialog's filter
  int defaultButton = wxID_NONE;  // a message box shown for real: the wx id of its default button
  int result = wxID_NONE;         // what ShowModal returned
  bool scripted = true;    // false: no answer was left for it
};

// How a dialog is answered.
class Answer {
 public:
  // A message box's button: a Windows answer (IDOK ... IDNO) or a wx id
  // (wxID_YES ...). Any other dialog: what its ShowModal returns.
  static Answer Button(int id);
  // A file or folder dialog: this path, and OK.
  static Answer Path(std::string path);
  // Any dialog: Cancel (a box without Cancel: No, else its last button).
  static Answer Cancel();
  // One of the program's own dialogs, shown for real: the handler runs
  // inside its modal loop once it is drawn, may set its controls, and ends
  // it with EndModal. One that does not fails the test and is cancelled.
  static Answer Run(std::function<void(wxDialog&)> handler);

  // Also saves a screenshot <name>.png of the dialog as shown (message boxes
  // and Run dialogs; they are then really shown before the answer).
  Answer Screenshot(std::string name) const;

  // For failure messages: "button 7", "path /tmp/x.cfg", ...
  std::string Description() const;

 private:
  friend class DialogHook;
  enum class Type { Button, Path, Cancel, Run };
  Type type_ = Type::Cancel;
  int id_ = wxID_CANCEL;
  std::string path_;
  std::function<void(wxDialog&)> handler_;
  std::string screenshot_;
};

// Active while it lives (the innermost of nested recorders gets the dialogs).
// Without any, a dialog is unscripted and fails the running test.
class DialogRecorder {
 public:
  DialogRecorder();
  // Fails the test for each scripted answer that no dialog used.
  ~DialogRecorder();
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  // Appends to the answers, used first in, first out.
  DialogRecorder& Expect(Answer answer);

  const std::vector<DialogRecord>& Records() const { return records_; }
  // Those that found no answer.
  std::vector<DialogRecord> Unexpected() const;
  std::size_t PendingAnswers() const { return answers_.size(); }
  // Forgets the answers and the records (not while a dialog is shown).
  void Clear();

 private:
  friend class DialogHook;
  std::deque<Answer> answers_;
  std::vector<DialogRecord> records_;
  DialogRecorder* outer_;
};

// Runs `action` inside every message box the program shows (the link's
// among them), before the box is answered.
class InsideBoxes {
 public:
  explicit InsideBoxes(std::function<void(const platform::MessageBoxRequest&)> action);
  ~InsideBoxes();
  InsideBoxes(const InsideBoxes&) = delete;
  InsideBoxes& operator=(const InsideBoxes&) = delete;

 private:
  std::function<void(const platform::MessageBoxRequest&)> action_;
  platform::MessageBoxHandler previous_;
};

// Registers the process's hook; the GUI test environment does this once.
void InstallDialogHook();

const char* ToString(DialogKind kind);

}  // namespace guitest
