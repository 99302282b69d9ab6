/*
 * Answers modal dialogs on behalf of a running test, through a hook that wx calls around
 * ShowModal. Enter records the dialog, takes the next answer from the active recorder and turns it
 * into a return value. Usually it hands that value straight back and the dialog never appears.
 * When a handler or a screenshot is wanted, Enter lets the dialog open and starts a GLib timer,
 * whose callback Act answers it from inside its modal loop; Exit then cleans up. Recorders nest
 * like a stack through one global pointer, and the records stay with the recorder that was active
 * when the dialog opened.
 */
#include "tests/gui/dialog_recorder.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/wx/message_box_dialog.h"
#include "platform/wx/wx_text.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"

namespace guitest {

using platform::wx::FromWx;

namespace {

// Null when no recorder lives. Each recorder saves the previous value in outer_ and puts it back
// when destroyed, so recorders must go in the reverse order of their creation.
DialogRecorder* activeRecorder = nullptr;

// How often Act looks whether the dialog is ready; with kShowTimeout that makes at most about 1000
// tries.
constexpr auto kRetry = std::chrono::milliseconds(10);
constexpr auto kFileChooserTimeout = std::chrono::seconds(5);
constexpr auto kShowTimeout = std::chrono::seconds(10);

// Compares the whole value, so it needs the icon flag alone, not a full style with button bits in
// it.
DialogIcon IconOf(long icon) {
  switch (icon) {
    case wxICON_ERROR: return DialogIcon::Error;
    case wxICON_WARNING: return DialogIcon::Warning;
    case wxICON_QUESTION: return DialogIcon::Question;
    case wxICON_INFORMATION: return DialogIcon::Information;
    default: return DialogIcon::None;
  }
}

// A label as the button shows it, without its mnemonic: GTK's stock names
// ("gtk-yes") are the stock labels of wx's ids, and GTK marks a mnemonic
// with '_' where wx has '&'.
std::string Label(const wxString& label, int wxId) {
  // The stock text comes from wxId, not from the GTK name, so the caller must pass the id that
  // belongs to the label.
  if (label.StartsWith("gtk-")) return FromWx(wxGetStockLabel(wxId, wxSTOCK_NOFLAGS));
  wxString shown;
  // A marker is dropped and the character after it is kept unseen as a marker, so "_Yes" gives
  // "Yes" and "Save && exit" gives "Save & exit". A marker at the very end has nothing to mark and
  // stays.
  for (auto c = label.begin(); c != label.end(); ++c) {
    if ((*c == '_' || *c == '&') && c + 1 != label.end()) ++c;
    shown += *c;
  }
  return FromWx(shown);
}

// Windows answers as the ids of wx's own message dialogs.
int WxIdOfWindowsAnswer(int id) {
  switch (id) {
    case IDOK: return wxID_OK;
    case IDCANCEL: return wxID_CANCEL;
    case IDYES: return wxID_YES;
    case IDNO: return wxID_NO;
    default: return wxID_NONE;
  }
}

// IDOK is 1 and IDNO is 7, far below wx's stock ids from 5000 up, so one int can carry either kind
// of id and this range tells them apart.
bool IsWindowsAnswer(int id) { return id >= IDOK && id <= IDNO; }

// Anything but OK, Yes and No is sent as Cancel. The way back below does not fold like this: a
// response it does not know becomes wxID_NONE.
int GtkResponse(int wxId) {
  switch (wxId) {
    case wxID_OK: return GTK_RESPONSE_OK;
    case wxID_YES: return GTK_RESPONSE_YES;
    case wxID_NO: return GTK_RESPONSE_NO;
    default: return GTK_RESPONSE_CANCEL;
  }
}

int WxIdOfGtkResponse(int response) {
  switch (response) {
    case GTK_RESPONSE_OK: return wxID_OK;
    case GTK_RESPONSE_YES: return wxID_YES;
    case GTK_RESPONSE_NO: return wxID_NO;
    case GTK_RESPONSE_CANCEL: return wxID_CANCEL;
    default: return wxID_NONE;
  }
}

std::string Describe(const DialogRecord& record) {
  std::ostringstream text;
  text << ToString(record.kind) << " (" << record.className << ") \"" << record.caption << "\"";
  if (!record.message.empty()) text << ": \"" << record.message << "\"";
  return text.str();
}

DialogRecord Record(wxDialog& dialog) {
  DialogRecord record;
  record.className = FromWx(dialog.GetClassInfo()->GetClassName());
  record.caption = FromWx(dialog.GetTitle());
  record.style = dialog.GetWindowStyleFlag();
  record.parent = dialog.GetParent();
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
    record.kind = DialogKind::MessageBox;
    // A wx message dialog keeps its caption and its button style in members of its own, so these
    // replace the window's title and style taken above.
    record.caption = FromWx(box->GetCaption());
    record.message = FromWx(box->GetMessage());
    record.style = box->GetMessageDialogStyle();
    record.icon = IconOf(box->GetEffectiveIcon());
    if (auto* windowsBox = dynamic_cast<platform::wx::MessageBoxDialog*>(&dialog)) {
      record.boxType = windowsBox->BoxType();
      // Labels follow the box's own button order. Each Windows answer is first mapped to the wx id
      // the box returns for it, which selects the label to read.
      for (const int answer : windowsBox->Buttons()) {
        switch (windowsBox->WxReturnFor(answer)) {
          case wxID_OK: record.buttons.push_back(Label(box->GetOKLabel(), wxID_OK)); break;
          case wxID_YES: record.buttons.push_back(Label(box->GetYesLabel(), wxID_YES)); break;
          case wxID_NO: record.buttons.push_back(Label(box->GetNoLabel(), wxID_NO)); break;
          default: record.buttons.push_back(Label(box->GetCancelLabel(), wxID_CANCEL)); break;
        }
      }
    } else {
      // A plain wx box has no button list to ask, so the style bits decide, in a fixed order:
      // wxYES_NO | wxCANCEL gives Yes, No, Cancel.
      if (record.style & wxOK) record.buttons.push_back(Label(box->GetOKLabel(), wxID_OK));
      if (record.style & wxYES_NO) {
        record.buttons.push_back(Label(box->GetYesLabel(), wxID_YES));
        record.buttons.push_back(Label(box->GetNoLabel(), wxID_NO));
      }
      if (record.style & wxCANCEL) record.buttons.push_back(Label(box->GetCancelLabel(), wxID_CANCEL));
    }
  } else if (auto* files = dynamic_cast<wxFileDialogBase*>(&dialog)) {
    record.kind = DialogKind::FileDialog;
    record.message = FromWx(files->GetMessage());
    record.directory = FromWx(files->GetDirectory());
    record.fileName = FromWx(files->GetFilename());
    record.wildcard = FromWx(files->GetWildcard());
  } else if (auto* folders = dynamic_cast<wxDirDialogBase*>(&dialog)) {
    record.kind = DialogKind::DirDialog;
    record.message = FromWx(folders->GetMessage());
    record.directory = FromWx(folders->GetPath());
  }
  return record;
}

// What Cancel means for this dialog.
int CancelId(wxDialog& dialog) {
  if (auto* windowsBox = dynamic_cast<platform::wx::MessageBoxDialog*>(&dialog)) {
    // Goes to the Windows answer and back, so the result is a value this box itself would return
    // for Cancel.
    return windowsBox->WxReturnFor(windowsBox->WindowsAnswer(wxID_CANCEL));
  }
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
    const long style = box->GetMessageDialogStyle();
    // The order matters: a Yes/No/Cancel box gives wxID_CANCEL, a Yes/No box wxID_NO, and a box
    // with OK alone wxID_OK.
    if (style & wxCANCEL) return wxID_CANCEL;
    if (style & wxNO) return wxID_NO;
    return wxID_OK;
  }
  return wxID_CANCEL;
}

}  // namespace

// The one hook of the process; it hands each dialog to the active recorder.
class DialogHook : public wxModalDialogHook {
 public:
  static DialogHook& Instance() {
    static DialogHook hook;
    return hook;
  }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  // Refers to a record by vector and index because a later push_back may move the records and
  // leave a plain pointer dangling. The vector itself must outlive the shown dialog.
  struct Slot {
    std::vector<DialogRecord>* records;
    std::size_t index;
    // Null once the recorder was cleared meanwhile.
    DialogRecord* Get() const { return index < records->size() ? &(*records)[index] : nullptr; }
  };

  // A dialog shown for real, answered from inside its modal loop.
  struct Shown {
    wxDialog* dialog;
    DialogKind kind;
    Answer answer;
    int result;  // the button pressed after the screenshot (not for Run)
    // The loop that was active before the dialog opened. Act takes a different active loop as the
    // sign that the dialog's own loop is running.
    wxEventLoopBase* outerLoop;
    Slot slot;
    std::chrono::steady_clock::time_point deadline;
    // Non-zero while the timer is pending; Exit removes the timer only then.
    guint source = 0;
  };

  Slot Store(DialogRecord record);
  std::optional<int> Resolve(wxDialog& dialog, const DialogRecord& record, const Answer& answer);
  // Static because GLib calls a plain function pointer; the Shown comes in as its data.
  static gboolean Act(gpointer shown);

  // Holds one entry for each dialog now open for real, several when dialogs nest. Enter allocates
  // the Shown and Exit deletes it.
  std::map<wxDialog*, Shown*> shown_;
  std::vector<DialogRecord> unrecorded_;
};

DialogHook::Slot DialogHook::Store(DialogRecord record) {
  // The vector is chosen when the dialog opens, so a recorder created later, say inside a handler,
  // does not take over this dialog's record.
  auto& records = activeRecorder != nullptr ? activeRecorder->records_ : unrecorded_;
  records.push_back(std::move(record));
  return {&records, records.size() - 1};
}

// Returning wxID_NONE makes wx go on and show the dialog; any other value becomes the result of
// ShowModal without showing it.
int DialogHook::Enter(wxDialog* dialog) {
  // Taken before Resolve, which may set a path on the dialog, so the record keeps the folder and
  // file name as the program set them.
  DialogRecord record = Record(*dialog);
  Answer answer = Answer::Cancel();
  if (activeRecorder != nullptr && !activeRecorder->answers_.empty()) {
    // The answer leaves the queue before Resolve runs, because Resolve can run the event loop and
    // a dialog opened meanwhile must get the next answer. It is used up even when it turns out not
    // to fit.
    answer = std::move(activeRecorder->answers_.front());
    activeRecorder->answers_.pop_front();
  } else {
    record.scripted = false;
    ADD_FAILURE() << "A dialog appeared with no answer scripted for it: " << Describe(record);
  }
  std::optional<int> result = Resolve(*dialog, record, answer);
  // Replacing the whole answer also drops its handler and screenshot, so a dialog with a misfit
  // answer is not shown.
  if (!result) {
    answer = Answer::Cancel();
    result = CancelId(*dialog);
  }
  const bool native = record.kind == DialogKind::FileDialog || record.kind == DialogKind::DirDialog;
  if (native && !answer.screenshot_.empty()) {
    ADD_FAILURE() << "No screenshots of file or folder dialogs: " << Describe(record);
  }
  // A plain button or Cancel needs no window. A button with a screenshot does, and so does each
  // handler.
  const bool show = !native && (answer.type_ == Answer::Type::Run || !answer.screenshot_.empty());
  if (!show) {
    record.result = *result;
    Store(std::move(record));
    return *result;
  }
  // Read before the record is moved into Store.
  const DialogKind kind = record.kind;
  auto* shown = new Shown{dialog,
                          kind,
                          std::move(answer),
                          *result,
                          wxEventLoopBase::GetActive(),
                          Store(std::move(record)),
                          std::chrono::steady_clock::now() + kShowTimeout};
  // A GLib source, not CallAfter: it runs in GTK's own dialog loop as well.
  shown->source = g_timeout_add(static_cast<guint>(kRetry.count()), &DialogHook::Act, shown);
  shown_[dialog] = shown;
  return wxID_NONE;
}

// What ShowModal returns for the answer; nothing when the answer does not fit
// the dialog, which fails the test.
std::optional<int> DialogHook::Resolve(wxDialog& dialog, const DialogRecord& record, const Answer& answer) {
  const auto misfit = [&](const char* why) -> std::optional<int> {
    ADD_FAILURE() << why << ": " << Describe(record);
    return std::nullopt;
  };
  switch (answer.type_) {
    case Answer::Type::Cancel:
      return CancelId(dialog);
    case Answer::Type::Button:
      // Other dialogs give ids their own meaning, so the number passes through unchanged.
      if (record.kind != DialogKind::MessageBox) return answer.id_;
      if (auto* windowsBox = dynamic_cast<platform::wx::MessageBoxDialog*>(&dialog)) {
        const int id = IsWindowsAnswer(answer.id_) ? windowsBox->WxReturnFor(answer.id_) : answer.id_;
        // An id counts as one of the box's buttons only if it comes back unchanged from the trip
        // to a Windows answer and back.
        if (id == wxID_NONE || windowsBox->WxReturnFor(windowsBox->WindowsAnswer(id)) != id) {
          return misfit("The scripted button is not one of the box's");
        }
        return id;
      }
      return IsWindowsAnswer(answer.id_) ? WxIdOfWindowsAnswer(answer.id_) : answer.id_;
    case Answer::Type::Path:
      if (auto* files = dynamic_cast<wxFileDialogBase*>(&dialog)) {
        const wxString path = wxString::FromUTF8(answer.path_);
        // The dialog is never shown, yet the program will ask it for the chosen path after
        // ShowModal returns OK, so the path is set on the dialog itself.
        files->SetPath(path);
        // GTK's chooser takes a path only once it has read the folder.
        if (!WaitUntil([&] { return files->GetPath() == path; }, kFileChooserTimeout)) {
          return misfit("The file dialog did not take the scripted path");
        }
        return wxID_OK;
      }
      if (auto* folders = dynamic_cast<wxDirDialogBase*>(&dialog)) {
        folders->SetPath(wxString::FromUTF8(answer.path_));
        return wxID_OK;
      }
      return misfit("A path was scripted for a dialog that is no file or folder dialog");
    case Answer::Type::Run:
      if (record.kind != DialogKind::Dialog) return misfit("A handler was scripted for a native dialog");
      // Only tells Enter that the answer fits. The real result is whatever the handler passes to
      // EndModal, which Exit records.
      return wxID_OK;
  }
  return std::nullopt;
}

// Runs on each timer tick until the dialog is ready or the deadline has passed; G_SOURCE_CONTINUE
// asks GLib for another tick.
gboolean DialogHook::Act(gpointer data) {
  auto* shown = static_cast<Shown*>(data);
  wxDialog* dialog = shown->dialog;
  auto* widget = static_cast<GtkWidget*>(dialog->GetHandle());
  // Only from inside the dialog's own loop: GTK's for a message box, a new
  // wx loop for the others.
  const bool ready = shown->kind == DialogKind::MessageBox
                         ? widget != nullptr && gtk_widget_get_visible(widget)
                         : wxEventLoopBase::GetActive() != shown->outerLoop && dialog->IsShown();
  const bool late = std::chrono::steady_clock::now() > shown->deadline;
  // A dialog that is ready is answered even after the deadline; only one that is still not ready
  // fails.
  if (!ready && !late) return G_SOURCE_CONTINUE;
  // Each path from here returns G_SOURCE_REMOVE, which destroys the timer. With the id cleared
  // first, Exit does not try to remove it a second time.
  shown->source = 0;
  const Answer answer = shown->answer;
  const int result = shown->result;
  const DialogKind kind = shown->kind;
  const Slot slot = shown->slot;
  // Fetched anew at each use: dialogs shown meanwhile add records.
  DialogRecord unknown;
  // If the record was cleared, reads and writes go to the local `unknown` and vanish with it, so
  // the steps below need no null check.
  const auto record = [&]() -> DialogRecord& { return slot.Get() != nullptr ? *slot.Get() : unknown; };
  if (!ready) {
    ADD_FAILURE() << "The dialog was not shown within " << kShowTimeout.count() << " s: " << Describe(record());
    if (kind == DialogKind::MessageBox && widget != nullptr) gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    // EndModal is valid only while the dialog is modal, and one that never came up may not be.
    if (kind != DialogKind::MessageBox && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    return G_SOURCE_REMOVE;
  }
  // Comes before any answer, so the picture shows the dialog as it opened, without a handler's
  // changes.
  if (!answer.screenshot_.empty()) SaveScreenshot(widget, answer.screenshot_);
  if (kind == DialogKind::MessageBox) {
    // Only the real GTK widget knows its default button, so boxes answered without being shown
    // keep wxID_NONE.
    GtkWidget* defaultButton = gtk_window_get_default_widget(GTK_WINDOW(widget));
    record().defaultButton =
        defaultButton == nullptr
            ? wxID_NONE
            : WxIdOfGtkResponse(gtk_dialog_get_response_for_widget(GTK_DIALOG(widget), defaultButton));
    // Stored here because Exit leaves out message boxes.
    record().result = result;
    gtk_dialog_response(GTK_DIALOG(widget), GtkResponse(result));
    return G_SOURCE_REMOVE;
  }
  if (answer.type_ == Answer::Type::Run) {
    // Nothing may unwind through GTK's C code.
    try {
      answer.handler_(*dialog);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "The dialog's handler threw: " << error.what();
    } catch (...) {
      ADD_FAILURE() << "The dialog's handler threw";
    }
    // EndModal ends the modal state, so a dialog still modal was not ended by its handler. It is
    // cancelled, or the test would hang in its loop. A handler that throws before ending the
    // dialog therefore reports two failures.
    if (dialog->IsModal()) {
      ADD_FAILURE() << "The dialog's handler did not end it: " << Describe(record());
      dialog->EndModal(wxID_CANCEL);
    }
  } else {
    // A button or Cancel with a screenshot, on one of the program's own dialogs.
    dialog->EndModal(result);
  }
  return G_SOURCE_REMOVE;
}

void DialogHook::Exit(wxDialog* dialog) {
  const auto found = shown_.find(dialog);
  // Dialogs answered without being shown have no entry here.
  if (found == shown_.end()) return;
  Shown* shown = found->second;
  DialogRecord* record = shown->slot.Get();
  if (record != nullptr && shown->kind != DialogKind::MessageBox) record->result = dialog->GetReturnCode();
  // Ended by something else before its answer came: the answer must not act
  // on a dialog that is gone.
  if (shown->source != 0) g_source_remove(shown->source);
  // Must follow the removal of the timer, which holds this pointer as its data.
  delete shown;
  shown_.erase(found);
}

InsideBoxes::InsideBoxes(std::function<void(const platform::MessageBoxRequest&)> action) : action_(std::move(action)) {
  // The lambda captures this, so the object must stay at its address for as long as the handler is
  // installed; copying is deleted for that reason.
  previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
    action_(box);
    // The earlier handler still decides the answer; the action only runs ahead of it.
    return previous_(box);
  });
}

// Puts back the handler found at construction, so nested objects must be destroyed innermost
// first.
InsideBoxes::~InsideBoxes() { platform::SetMessageBoxHandler(previous_); }

Answer Answer::Button(int id) {
  Answer answer;
  answer.type_ = Type::Button;
  // Kept as given. Whether it is a Windows answer or a wx id is settled in Resolve, where the
  // dialog is known.
  answer.id_ = id;
  return answer;
}

Answer Answer::Path(std::string path) {
  Answer answer;
  answer.type_ = Type::Path;
  answer.id_ = wxID_OK;
  answer.path_ = std::move(path);
  return answer;
}

// A default Answer already has the type Cancel.
Answer Answer::Cancel() { return Answer(); }

Answer Answer::Run(std::function<void(wxDialog&)> handler) {
  Answer answer;
  answer.type_ = Type::Run;
  answer.handler_ = std::move(handler);
  return answer;
}

Answer Answer::Screenshot(std::string name) const {
  // Works on a copy, so the answer it is called on can be reused without a screenshot.
  Answer answer = *this;
  answer.screenshot_ = std::move(name);
  return answer;
}

std::string Answer::Description() const {
  std::string text;
  switch (type_) {
    case Type::Button: text = "button " + std::to_string(id_); break;
    case Type::Path: text = "path " + path_; break;
    case Type::Cancel: text = "cancel"; break;
    case Type::Run: text = "handler"; break;
  }
  // For example "button 7 with screenshot ask".
  return screenshot_.empty() ? text : text + " with screenshot " + screenshot_;
}

// outer_ takes the old pointer before the body replaces it. Installing the hook here lets a
// recorder work even if nothing else has installed it.
DialogRecorder::DialogRecorder() : outer_(activeRecorder) {
  InstallDialogHook();
  activeRecorder = this;
}

DialogRecorder::~DialogRecorder() {
  // One failure covers all leftovers: with three left it reports 3 and describes the first.
  if (!answers_.empty()) {
    ADD_FAILURE() << answers_.size() << " scripted dialog answer(s) never used, the first: "
                  << answers_.front().Description();
  }
  activeRecorder = outer_;
}

DialogRecorder& DialogRecorder::Expect(Answer answer) {
  answers_.push_back(std::move(answer));
  // Allows chaining: Expect(a).Expect(b) answers the first dialog with a and the second with b.
  return *this;
}

// Returns copies, which stay valid after Clear or further dialogs, unlike the reference from
// Records().
std::vector<DialogRecord> DialogRecorder::Unexpected() const {
  std::vector<DialogRecord> unexpected;
  for (const auto& record : records_) {
    if (!record.scripted) unexpected.push_back(record);
  }
  return unexpected;
}

void DialogRecorder::Clear() {
  // Answers dropped here no longer count as unused in the destructor.
  answers_.clear();
  records_.clear();
}

void InstallDialogHook() {
  // The static's initializer runs once in the process, so repeated calls do not register the hook
  // again.
  static const bool registered = [] {
    DialogHook::Instance().Register();
    return true;
  }();
  (void)registered;
}

const char* ToString(DialogKind kind) {
  switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::FileDialog: return "file dialog";
    case DialogKind::DirDialog: return "folder dialog";
    case DialogKind::Dialog: return "dialog";
  }
  return "dialog";
}

}  // namespace guitest
