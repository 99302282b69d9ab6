// The wx side of the platform: message boxes, text conversion, upper-case
// edits, sounds, the single-instance lock and opening a file with its
// application.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/wx/default_application.h"
#include "platform/wx/message_box_dialog.h"
#include "platform/wx/single_instance.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/upper_case_edit.h"
#include "platform/wx/wx_text.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/screenshot.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::DialogRecorder;
using namespace std::chrono_literals;

// A file that cannot be opened reads as an empty string, not as an error. Holder() polls on that
// while its ready file is not there yet.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- message boxes -------------------------------------------------------

TEST(MessageBoxDialog, EveryButtonOfEveryBoxAnswersWithItsWindowsId) {
  // The answers are tried one after another, each on a box of its own. The labels are compared as
  // a whole list, so their order matters too.
  struct Case {
    UINT type;
    std::vector<int> answers;
    std::vector<std::string> labels;
    long buttonStyle;   // the dialog's buttons and default
    DialogIcon icon;
  };
  // wx has no Abort, Retry or Ignore button, so those boxes borrow Yes, No and Cancel, or OK and
  // Cancel, under other labels. That is why Retry as the second of three is expected as
  // wxNO_DEFAULT, and as the first of two as wxOK_DEFAULT.
  const Case cases[] = {
      {MB_OK, {IDOK}, {"OK"}, wxOK | wxOK_DEFAULT, DialogIcon::None},
      {MB_OK | MB_ICONEXCLAMATION, {IDOK}, {"OK"}, wxOK | wxOK_DEFAULT, DialogIcon::Warning},
      {MB_OKCANCEL | MB_ICONHAND | MB_DEFBUTTON2, {IDOK, IDCANCEL}, {"OK", "Cancel"},
       wxOK | wxCANCEL | wxCANCEL_DEFAULT, DialogIcon::Error},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"},
       wxYES_NO | wxCANCEL | wxNO_DEFAULT, DialogIcon::None},
      {MB_YESNOCANCEL | MB_ICONASTERISK | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"},
       wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT, DialogIcon::Information},
      {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, {"Yes", "No"}, wxYES_NO | wxYES_DEFAULT, DialogIcon::Question},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}, wxOK | wxCANCEL | wxOK_DEFAULT,
       DialogIcon::None},  // no third button: the first is the default
  };
  // Masks out the other style bits, such as the icon's. wxOK_DEFAULT and wxYES_DEFAULT are zero in
  // wx, so a box whose first button is the default is recognised by wxNO_DEFAULT and
  // wxCANCEL_DEFAULT both being clear.
  const long buttonBits = wxOK | wxCANCEL | wxYES_NO | wxOK_DEFAULT | wxCANCEL_DEFAULT | wxNO_DEFAULT;
  for (const auto& c : cases) {
    for (const int answer : c.answers) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " answer " << answer);
      DialogRecorder dialogs;
      // The answer has to be queued before the call, because MessageBoxA returns only once the box
      // has been answered.
      dialogs.Expect(Answer::Button(answer));
      EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", c.type), answer);
      // Fatal on purpose: the next line takes the first record, which must exist.
      ASSERT_EQ(dialogs.Records().size(), 1u);
      const auto& box = dialogs.Records()[0];
      EXPECT_EQ(box.buttons, c.labels);
      EXPECT_EQ(box.style & buttonBits, c.buttonStyle);
      EXPECT_EQ(box.icon, c.icon);
      EXPECT_EQ(box.boxType, c.type);
    }
  }
}

TEST(MessageBoxDialog, TheDefaultButtonIsTheDefaultOfTheShownBox) {
  struct Case {
    UINT type;
    int defaultAnswer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    DialogRecorder dialogs;
    // The type in decimal keeps the picture names apart. With the Windows values, Yes/No with a
    // question mark and the second button as default is 4 + 32 + 256, so its picture is
    // message_box_292.
    dialogs.Expect(Answer::Button(c.defaultAnswer).Screenshot("message_box_" + std::to_string(c.type)));
    EXPECT_EQ(MessageBoxA(nullptr, "Download configuration to the module?", "Confirm", c.type), c.defaultAnswer);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    // This box is not shown. It only translates the Windows id into the wx id its type uses for
    // that button, since the recorder notes the default button as a wx id.
    const platform::wx::MessageBoxDialog box(nullptr, {nullptr, "", "", c.type});
    EXPECT_EQ(dialogs.Records()[0].defaultButton, box.WxReturnFor(c.defaultAnswer));
  }
}

TEST(MessageBoxDialog, ClosedWithoutAButtonAnswersAsEscape) {
  struct Case {
    UINT type;
    int answer;
  };
  // Where there is a Cancel button, closing means Cancel. The others fall back on OK for a lone
  // OK, No for Yes/No and Ignore for Abort/Retry/Ignore.
  const Case cases[] = {
      {MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
      {MB_YESNO, IDNO}, {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDIGNORE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    platform::wx::MessageBoxDialog box(nullptr, {nullptr, "t", "c", c.type});
    // Both wx results have to be covered: no button at all, and wxID_CANCEL, which a box without a
    // visible Cancel button must still turn into one of its own answers.
    EXPECT_EQ(box.WindowsAnswer(wxID_NONE), c.answer);
    EXPECT_EQ(box.WindowsAnswer(wxID_CANCEL), c.answer);
  }
}

TEST(MessageBoxDialog, BelongsToItsOwnerOrElseTheTopWindow) {
  // wx windows are given up with Destroy(), which lets pending events drain before the object
  // goes. A plain delete by the smart pointer would skip that, hence the custom deleter.
  std::unique_ptr<wxFrame, void (*)(wxFrame*)> main(new wxFrame(nullptr, wxID_ANY, "Main"),
                                                    [](wxFrame* f) { f->Destroy(); });
  std::unique_ptr<wxFrame, void (*)(wxFrame*)> other(new wxFrame(nullptr, wxID_ANY, "Other"),
                                                     [](wxFrame* f) { f->Destroy(); });
  main->Show();
  other->Show();
  wxTheApp->SetTopWindow(main.get());

  DialogRecorder dialogs;
  // Two boxes follow, so two answers are queued. The records come in the same order: the owned box
  // first, the unowned one second.
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  MessageBoxA(other.get(), "owned", "Warning", MB_OK);
  MessageBoxA(nullptr, "unowned", "Warning", MB_OK);
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[0].parent, other.get());
  EXPECT_EQ(dialogs.Records()[1].parent, main.get());
  // The top window is state of the whole application. It is cleared while the frame still exists,
  // before the deleters run at the end of the scope, so that later tests do not inherit it.
  wxTheApp->SetTopWindow(nullptr);
}

TEST(MessageBoxDialog, OffTheMainThreadNoDialogAndTheDefaultAnswer) {
  // No answer is queued here. The recorder is only there to show that no box came up.
  DialogRecorder dialogs;
  int answer = 0;
  testing::internal::CaptureStderr();
  // Joining at once makes the answer and the captured output complete before they are read. The
  // second button of Yes/No is the default, so IDNO is expected without anybody pressing it.
  std::thread([&] { answer = MessageBoxA(nullptr, "late", "Warning", MB_YESNO | MB_DEFBUTTON2); }).join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: late\n");
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST(WxText, ProgramTextsUtf8OrElseAsTheModulesBytes) {
  using platform::wx::FromWx;
  using platform::wx::ToWx;
  EXPECT_EQ(ToWx("Must be idle"), wxString("Must be idle"));
  // The literal is split because a hex escape takes in as many hex digits as follow: "\xB5A" would
  // be read as one escape and not as the byte B5 and the letter A.
  EXPECT_EQ(ToWx("25 \xC2\xB5" "A"), wxString::FromUTF8("25 µA"));
  // One byte that is not valid UTF-8 makes the whole text count as the module's bytes: B5 becomes
  // the micro sign and 80 the euro sign.
  EXPECT_EQ(ToWx("25 \xB5" "A \x80"), wxString::FromUTF8("25 µA €"));  // not UTF-8
  EXPECT_EQ(FromWx(wxString::FromUTF8("25 µA")), "25 \xC2\xB5" "A");
  // The length is given explicitly, as a plain C string would end at the zero byte. The conversion
  // must keep that byte and give three characters.
  EXPECT_EQ(ToWx(std::string_view("a\0b", 3)).length(), 3u);
}

// The module's and the files' texts: one byte, one character, every byte
// back as it was; a character without a byte has no text there.
TEST(WxText, ModuleTextsAreWindows1252BytesBothWays) {
  using platform::wx::AnsiToWx;
  using platform::wx::WxToAnsi;
  std::string everyByte;
  // Runs over 1 to 255, so 255 bytes must become 255 characters and come back unchanged. Zero is
  // left out.
  for (int byte = 1; byte <= 0xFF; ++byte) everyByte += static_cast<char>(byte);
  const wxString shown = AnsiToWx(everyByte);
  EXPECT_EQ(shown.length(), everyByte.size());
  EXPECT_EQ(WxToAnsi(shown), everyByte);

  struct Case {
    const char* bytes;
    const char* shown;  // UTF-8
  };
  const Case cases[] = {
      {"TAG-1", "TAG-1"},
      {"\xC4\xD6\xDC\xDF\xB0\xB5", "ÄÖÜß°µ"},
      {"\x80\x8A\x9F\x99\x96", "€ŠŸ™–"},
      // Undefined in the code page: the C1 controls of the same numbers.
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(AnsiToWx(c.bytes), wxString::FromUTF8(c.shown));
    // WxToAnsi returns an optional, and an empty one is unequal to any text, so this also checks
    // that the conversion succeeded.
    EXPECT_EQ(WxToAnsi(wxString::FromUTF8(c.shown)), c.bytes);
  }
  // U+0080 and U+009F are no characters of the code page: 0x80 is the euro
  // sign, 0x9F the capital Y with diaeresis.
  for (const char* none : {"Ω", "A日", "\u0080", "\u009F", "\u0100", "😀"}) {
    SCOPED_TRACE(none);
    // A single character without a byte voids the whole text: "A日" gives no value, not "A" or
    // "A?".
    EXPECT_EQ(WxToAnsi(wxString::FromUTF8(none)), std::nullopt);
  }
}

// --- upper-case edits ----------------------------------------------------

class UpperCaseEdit : public ::testing::Test {
 protected:
  // The order matters to Key(), which needs the entry's GDK window. That exists only after the
  // frame has been shown and the entry realized, so the fixture waits for the drawing before a
  // test may type.
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "Upper case");
    edit = new wxTextCtrl(frame_, wxID_ANY);
    platform::wx::ForceUpperCase(*edit);
    frame_->Show();
    ASSERT_TRUE(guitest::WaitUntilDrawn(*edit));
  }
  // The edit is a child of the frame and goes with it, so it must not be deleted separately.
  void TearDown() override { frame_->Destroy(); }

  // A key as GTK delivers it to the entry: through wx's key handling, then
  // the entry's input method, which commits its text.
  void Key(guint keyval, guint state = 0) {
    GtkWidget* entry = edit->GetHandle();
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      // gdk_event_free drops a reference to the event's window, so the event must be given one of
      // its own. Without it the entry's window would lose a reference with each event.
      event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(entry)));
      event->key.send_event = TRUE;
      event->key.time = GDK_CURRENT_TIME;
      event->key.state = state;
      event->key.keyval = keyval;
      GdkKeymapKey* keys = nullptr;
      gint count = 0;
      // Finds the physical key that produces this keyval in the current layout. If the layout has
      // none, as may be the case for a dead key, code and group stay zero and the keyval alone
      // describes the key.
      if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(entry)), keyval,
                                            &keys, &count) &&
          count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
      }
      // Needed whether or not an entry was found; g_free accepts a null pointer.
      g_free(keys);
      GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(entry));
      // An event made by hand has no device, whereas a real key event names the keyboard it came
      // from.
      gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
      // Hands the event straight to the entry and returns after it has been handled, so a test can
      // look at the text right after Key().
      gtk_widget_event(entry, event);
      gdk_event_free(event);
    }
  }

  wxTextCtrl* edit = nullptr;

 private:
  wxFrame* frame_ = nullptr;
};

TEST_F(UpperCaseEdit, TypedLettersAreCapitalsWhateverModifierIsHeld) {
  struct Case {
    const char* name;
    std::vector<std::pair<guint, guint>> keys;  // keyval, modifier state
    const char* shown;                         // UTF-8
  };
  const Case cases[] = {
      {"plain", {{GDK_KEY_a, 0}, {GDK_KEY_b, 0}, {GDK_KEY_minus, 0}, {GDK_KEY_1, 0}}, "AB-1"},
      // Caps Lock on, Shift held: the key gives "a".
      {"Shift with Caps Lock", {{GDK_KEY_a, GDK_SHIFT_MASK | GDK_LOCK_MASK}}, "A"},
      {"Alt Gr", {{GDK_KEY_adiaeresis, GDK_MOD5_MASK}}, "Ä"},
      // Composed by the input method: a dead key, then the letter.
      {"composed", {{GDK_KEY_dead_diaeresis, 0}, {GDK_KEY_o, 0}}, "Ö"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->Clear();
    // Several keys may give a single character: the dead diaeresis shows nothing lasting by
    // itself, and the o after it completes one "Ö".
    for (const auto& [keyval, state] : c.keys) Key(keyval, state);
    EXPECT_EQ(edit->GetValue(), wxString::FromUTF8(c.shown));
    // The caret follows what was typed.
    EXPECT_EQ(edit->GetInsertionPoint(), edit->GetLastPosition());
  }
}

TEST_F(UpperCaseEdit, PastedAndInsertedTextsAreCapitalsTheProgramsAsTheyAre) {
  // What the entry inserts of its own (a key binding, as an input method's
  // commit), at the caret, within the length limit.
  edit->SetMaxLength(6);
  edit->ChangeValue("XYZ");
  edit->SetInsertionPoint(1);
  // With the caret after the X, "ab" goes in as "AB" between X and Y. The caret moves from 1 to 3,
  // and five of the six permitted characters are used.
  g_signal_emit_by_name(edit->GetHandle(), "insert-at-cursor", "ab");
  EXPECT_EQ(edit->GetValue(), "XABYZ");
  EXPECT_EQ(edit->GetInsertionPoint(), 3);
  edit->SetInsertionPointEnd();
  // Only one place is left for two letters. The text is refused as a whole and not cut down to
  // "C".
  edit->WriteText("cd");  // past the limit: nothing goes in
  EXPECT_EQ(edit->GetValue(), "XABYZ");

  // Pasted from the clipboard.
  edit->Clear();
  ASSERT_TRUE(wxTheClipboard->Open());
  // The clipboard takes ownership of the data object, so it is not deleted here. SetData works
  // only between Open and Close.
  wxTheClipboard->SetData(new wxTextDataObject("pv-2"));
  wxTheClipboard->Close();
  g_signal_emit_by_name(edit->GetHandle(), "paste-clipboard");
  // GTK asks for the clipboard's text asynchronously, so the edit may still be empty when the
  // signal returns.
  EXPECT_TRUE(guitest::WaitUntil([&] { return !edit->GetValue().empty(); }));
  EXPECT_EQ(edit->GetValue(), "PV-2");

  // A letter whose capital the module's code page lacks stays itself.
  edit->Clear();
  // The capital of µ is the Greek Mu and that of ß is a letter outside Windows-1252, so both stay
  // as typed. ÿ and é have capitals in the code page, Ÿ at 9F and É at C9.
  edit->WriteText(wxString::FromUTF8("µßÿé"));
  EXPECT_EQ(edit->GetValue(), wxString::FromUTF8("µßŸÉ"));

  // What the program shows is shown as it is.
  platform::wx::ShowText(*edit, "degC");
  EXPECT_EQ(edit->GetValue(), "degC");
}

// --- sounds --------------------------------------------------------------

struct WavInfo {
  // Zero means that the chunk was not found, so a wave lacking "fmt " or "data" fails the checks
  // on these values.
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0, dataBytes = 0;
};

// Reads a little-endian number, starting from its last byte. The bytes 22 56 00 00 give 0, 0, 0x56
// and then 0x5622, which is 22050. Bounds are not checked here: the span must hold at least at +
// size bytes.
std::uint32_t Le(std::span<const unsigned char> bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Walks the RIFF chunks; fails the test on a malformed file.
WavInfo ParseWav(std::span<const unsigned char> wav) {
  WavInfo info;
  // The smallest plain PCM wave has 44 bytes: 12 for the RIFF header, 8 + 16 for "fmt " and 8 for
  // the header of "data". The expectation only records the failure; the return below keeps the
  // header reads inside the span.
  EXPECT_GE(wav.size(), 44u);
  if (wav.size() < 44) return info;
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
  // The size in the RIFF header leaves out the "RIFF" mark and the size field itself, 8 bytes
  // together.
  EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
  // Chunks start after the 12 bytes of "RIFF", size and "WAVE". Each has a 4-byte name and a
  // 4-byte size ahead of its contents, so a remainder under 8 bytes ends the walk.
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const std::uint32_t size = Le(wav, at + 4, 4);
    EXPECT_LE(at + 8 + size, wav.size());
    if (std::memcmp(wav.data() + at, "fmt ", 4) == 0) {
      // The contents start 8 bytes into the chunk. Within them the format is at 0, the channels at
      // 2, the rate at 4 and the bits per sample at 14.
      info.format = static_cast<std::uint16_t>(Le(wav, at + 8, 2));
      info.channels = static_cast<std::uint16_t>(Le(wav, at + 10, 2));
      info.rate = Le(wav, at + 12, 4);
      info.bits = static_cast<std::uint16_t>(Le(wav, at + 22, 2));
    } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
      info.dataBytes = size;
    }
    // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of 5
    // bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return info;
}

TEST(Sounds, BothAreShortPcmWaves) {
  for (const int id : {platform::wx::kErrorSound, platform::wx::kSuccessSound}) {
    SCOPED_TRACE(id);
    const WavInfo wav = ParseWav(platform::wx::EmbeddedSound(id));
    EXPECT_EQ(wav.format, 1);  // PCM
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_GT(wav.rate, 0u);
    // One channel of 16 bits is 2 bytes per sample. At 22050 Hz, for example, 8820 bytes are 4410
    // samples or 0.2 seconds. The fatal check above keeps the rate from being zero here.
    const double seconds = wav.dataBytes / 2.0 / wav.rate;
    EXPECT_GE(seconds, 0.15);
    EXPECT_LE(seconds, 0.30);
  }
  // Begin and end come from separate calls, so this relies on EmbeddedSound returning a view of
  // the same bytes whenever it is asked for the same id.
  EXPECT_NE(std::vector<unsigned char>(platform::wx::EmbeddedSound(142).begin(), platform::wx::EmbeddedSound(142).end()),
            std::vector<unsigned char>(platform::wx::EmbeddedSound(148).begin(), platform::wx::EmbeddedSound(148).end()));
  EXPECT_TRUE(platform::wx::EmbeddedSound(143).empty());
}

TEST(Sounds, AreWrittenOnceToAPrivateFolder) {
  testsupport::TempDir temp;
  // Only a path so far. The player has to create the folder itself, and the mode checked below is
  // the one it gave it.
  const auto folder = temp.Path() / "runtime";
  platform::wx::SoundPlayer player(folder);
  const auto file = player.SoundFile(142);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.parent_path(), folder);
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const auto wav = platform::wx::EmbeddedSound(142);
  EXPECT_EQ(ReadFile(file), std::string(wav.begin(), wav.end()));
  EXPECT_EQ(player.SoundFile(142), file);
  EXPECT_NE(player.SoundFile(148), file);
  EXPECT_TRUE(player.SoundFile(1).empty());

  // A damaged file is written anew by the next player.
  std::ofstream(file, std::ios::trunc) << "RIFF";
  platform::wx::SoundPlayer next(folder);
  EXPECT_EQ(next.SoundFile(142), file);
  EXPECT_EQ(ReadFile(file), std::string(wav.begin(), wav.end()));

  // A folder others can write to is not used.
  const auto shared = temp.Path() / "shared";
  std::filesystem::create_directory(shared);
  // Set separately because the process's umask usually takes write permission away from a newly
  // created folder.
  chmod(shared.c_str(), 0777);
  EXPECT_TRUE(platform::wx::SoundPlayer(shared).SoundFile(142).empty());
}

TEST(Sounds, ThePlayerBehindPlaySoundResourceUsesTheRuntimeFolder) {
  testsupport::TempDir temp;
  EXPECT_FALSE(platform::wx::SoundPlayer(temp.Path() / "unused").Play(7));

  // Has to come before InstallSoundPlayer, so that the installed player finds its runtime folder
  // inside the temporary one.
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", temp.Path().string());
  EXPECT_EQ(platform::wx::RuntimeFolder(), temp.Path() / "tep-configuration");
  platform::wx::InstallSoundPlayer();
  // Heard only where there is a sound device; nothing fails without one.
  platform::PlaySoundResource(platform::wx::kErrorSound);
  platform::PlaySoundResource(platform::wx::kSuccessSound);
  // The handler is global. Removing it keeps later tests from playing through a player whose
  // folder is gone.
  platform::SetSoundHandler(nullptr);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path() / "tep-configuration")) {
    // Six characters tell the two files apart, "error-" and "succes", without tying the test to
    // the rest of their names.
    written.push_back(entry.path().filename().string().substr(0, 6));
  }
  // A directory is listed in no particular order.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"error-", "succes"}));
}

// --- single instance -----------------------------------------------------

pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(args[0], args.data());
    // Reached only if execv failed. _exit skips the exit handlers and the flushing of buffers
    // copied from the test process; 127 is what shells report for a command not found.
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait before the child has ended, and then it is simply repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

class SingleInstance : public testing::Test {
 protected:
  // The command line is the tool, the lock folder, the lock's name and the mode, followed by a
  // file for the modes that report through one.
  std::vector<std::string> Tool(const std::string& name, const std::string& mode, const std::string& extra = {}) {
    std::vector<std::string> argv{TEP_INSTANCE_LOCK_TOOL, folder.Path().string(), name, mode};
    if (!extra.empty()) argv.push_back(extra);
    return argv;
  }
  bool OtherProcessAcquires(const std::string& name) {
    return testsupport::RunProcess(Tool(name, "try")).exitStatus == 0;
  }
  // A process that holds the lock until it is killed.
  pid_t Holder(const std::string& name) {
    const auto ready = folder.Path() / ("ready-" + name);
    const pid_t pid = Spawn(Tool(name, "hold", ready.string()));
    // Without this wait a test could try the lock before the other process has it. The tool gets
    // the path of the ready file, and content in that file is the sign to go on.
    EXPECT_TRUE(guitest::WaitUntil([&] { return !ReadFile(ready).empty(); }, 5s));
    return pid;
  }

  testsupport::TempDir folder;
};

TEST_F(SingleInstance, HeldByOneAtATimeAndFreeAfterRelease) {
  platform::wx::SingleInstanceLock lock(folder.Path());
  ASSERT_TRUE(lock.TryAcquire("TEPConfig"));
  EXPECT_TRUE(lock.Held());
  EXPECT_FALSE(OtherProcessAcquires("TEPConfig"));
  EXPECT_TRUE(OtherProcessAcquires("OtherProgram"));
  // A second object in the same process must be refused as well. Locks that belong to a process,
  // such as fcntl record locks, would let it through.
  platform::wx::SingleInstanceLock second(folder.Path());
  EXPECT_FALSE(second.TryAcquire("TEPConfig"));  // in the same process too
  EXPECT_FALSE(second.Held());

  lock.Release();
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(OtherProcessAcquires("TEPConfig"));
  EXPECT_TRUE(second.TryAcquire("TEPConfig"));
}

TEST_F(SingleInstance, AKilledHolderLetsGo) {
  const pid_t holder = Holder("TEPConfig");
  platform::wx::SingleInstanceLock lock(folder.Path());
  EXPECT_FALSE(lock.TryAcquire("TEPConfig"));
  // SIGKILL leaves the holder no chance to clean up, so the lock has to go with the process
  // itself. Waiting for its end first makes sure that its files are closed before the next
  // attempt.
  kill(holder, SIGKILL);
  WaitFor(holder);
  EXPECT_TRUE(lock.TryAcquire("TEPConfig"));
}

TEST_F(SingleInstance, WaitsForTheHolderToEnd) {
  const pid_t holder = Holder("TEPConfig");
  platform::wx::SingleInstanceLock lock(folder.Path());
  const auto start = std::chrono::steady_clock::now();
  // The clock was started before the call, so a refusal earlier than 200 ms would show that it
  // gave up too soon.
  EXPECT_FALSE(lock.TryAcquire("TEPConfig", 200ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);

  std::thread killer([&] {
    std::this_thread::sleep_for(100ms);
    kill(holder, SIGKILL);
    WaitFor(holder);
  });
  // The holder dies after about 100 ms, well within the 5 seconds. This must not become a fatal
  // check: returning before the join would destroy a running thread object and terminate the whole
  // test program.
  EXPECT_TRUE(lock.TryAcquire("TEPConfig", 5s));
  killer.join();
}

TEST_F(SingleInstance, ProgramsStartedByTheHolderDoNotKeepIt) {
  const auto pidFile = folder.Path() / "sleep.pid";
  // RunProcess returns after the holder has ended, while the program it started lives on. If that
  // program had inherited the open lock file, the lock could outlast the holder.
  ASSERT_EQ(testsupport::RunProcess(Tool("TEPConfig", "spawn", pidFile.string())).exitStatus, 0);
  const pid_t sleeper = std::stoi(ReadFile(pidFile));
  platform::wx::SingleInstanceLock lock(folder.Path());
  EXPECT_TRUE(lock.TryAcquire("TEPConfig"));
  // The sleeper was started by the tool and is no child of this process, so it cannot be waited
  // for here.
  kill(sleeper, SIGKILL);
}

TEST_F(SingleInstance, LockFilesLiveInTheRegistryFolder) {
  testsupport::ScopedRegistryDir registry;
  platform::wx::SingleInstanceLock lock;
  EXPECT_EQ(lock.LockFile("TEPConfig"), registry.Path() / "TEPConfig.lock");
  // Dots, slash and space each become an underscore, so "../a b" turns into "___a_b" and a name
  // cannot lead out of the folder.
  EXPECT_EQ(lock.LockFile("../a b"), registry.Path() / "___a_b.lock");
  ASSERT_TRUE(lock.TryAcquire("TEPConfig"));
  EXPECT_TRUE(std::filesystem::exists(registry.Path() / "TEPConfig.lock"));
}

// A user who may not write the lock's folder (here root's, of mode 0555)
// still starts: without a lock file the program runs as if no other copy
// did, and a lock file that is there still shows a copy that holds it.
TEST_F(SingleInstance, AFolderTheUserMayNotWriteStartsTheProgramAndStillFindsAHolder) {
  namespace fs = std::filesystem;
  const auto mode = [](unsigned bits) { return static_cast<fs::perms>(bits); };
  // The ordinary user must be able to pass through this folder to reach the two inside it.
  fs::permissions(folder.Path(), mode(0755));
  const fs::path empty = folder.Path() / "empty";
  const fs::path withLock = folder.Path() / "with-lock";
  fs::create_directory(empty);
  fs::create_directory(withLock);
  std::ofstream(withLock / "TEPConfig.lock").put('\n');
  // Others may read the lock file but not write to it, so finding a holder must work with read
  // access alone.
  fs::permissions(withLock / "TEPConfig.lock", mode(0644));
  for (const fs::path& readOnly : {empty, withLock}) fs::permissions(readOnly, mode(0555));

  enum Outcome { kFoundAHolder = 1, kHeldIt, kRanWithoutTheLock };
  struct Case {
    const char* name;
    fs::path lockFolder;
    bool heldByRoot;
    int outcome;
  };
  const Case cases[] = {
      {"no lock file", empty, false, kRanWithoutTheLock},
      {"a folder that cannot be made", empty / "registry", false, kRanWithoutTheLock},
      {"a lock file no copy holds", withLock, false, kHeldIt},
      {"a lock file another copy holds", withLock, true, kFoundAHolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::wx::SingleInstanceLock root(c.lockFolder);
    if (c.heldByRoot) {
      // TryAcquire also succeeds when it goes on without a lock, so Held() is needed to be sure
      // that there is a holder to find.
      ASSERT_TRUE(root.TryAcquire("TEPConfig") && root.Held());
    }
    const int outcome = testsupport::RunAsOrdinaryUser([&] {
      platform::wx::SingleInstanceLock lock(c.lockFolder);
      // The two calls together tell three outcomes apart: refused means another copy holds the
      // lock, accepted and held means it is ours, and accepted but not held means the program runs
      // without one.
      if (!lock.TryAcquire("TEPConfig")) return kFoundAHolder;
      return lock.Held() ? kHeldIt : kRanWithoutTheLock;
    });
    EXPECT_EQ(outcome, c.outcome);
  }
  EXPECT_FALSE(fs::exists(empty / "TEPConfig.lock"));
  // Write permission is given back so that the contents of the folders can be removed again.
  fs::permissions(empty, fs::perms::owner_all);
  fs::permissions(withLock, fs::perms::owner_all);
}

// --- the default application ---------------------------------------------

TEST(DefaultApplication, OpensAnExistingFileByItsWholePathOnly) {
  testsupport::TempDir temp;
  // A stand-in xdg-open that notes what it was asked to open.
  const auto bin = temp.Path() / "bin";
  std::filesystem::create_directory(bin);
  const auto opened = temp.Path() / "opened";
  // The script writes its arguments, one per line, to a temporary name and then renames it. The
  // rename happens in one step, so the wait below cannot see a half-written file.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << opened.string() << ".tmp && mv "
                                  << opened.string() << ".tmp " << opened.string() << "\n";
  chmod((bin / "xdg-open").c_str(), 0755);
  testsupport::ScopedEnv path("PATH", bin.string() + ":/usr/bin:/bin");

  const auto manual = temp.Path() / "tep_man.pdf";
  std::ofstream(manual) << "%PDF-1.4\n";
  const auto oldDir = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  EXPECT_FALSE(platform::wx::OpenWithDefaultApplication("missing.pdf"));
  EXPECT_FALSE(platform::wx::OpenWithDefaultApplication(temp.Path() / "missing.pdf"));
  EXPECT_FALSE(platform::wx::OpenWithDefaultApplication(bin));  // a folder is no document
  EXPECT_FALSE(std::filesystem::exists(opened));
  EXPECT_TRUE(platform::wx::OpenWithDefaultApplication("tep_man.pdf"));
  // The opener may still be running when the folder changes back, so a relative name handed to it
  // could point elsewhere. The last check therefore expects the whole path.
  std::filesystem::current_path(oldDir);
  ASSERT_TRUE(guitest::WaitUntil([&] { return std::filesystem::exists(opened); }, 5s));
  EXPECT_EQ(ReadFile(opened), manual.string() + "\n");
}

}  // namespace
