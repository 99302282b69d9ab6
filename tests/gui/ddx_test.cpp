// The framework's data exchange on real controls.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/data_exchange.h"
#include "framework/ddx.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "resources/program_resources.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/screenshot.h"
#include "tests/gui/sound_recorder.h"

namespace {

using guitest::Answer;
using guitest::DialogRecorder;
using guitest::SoundRecorder;

constexpr int kNumber = 101, kByte = 102, kLabel = 103, kCheck = 104, kList = 105;

// One control for each kind of exchange, with the members as the data side. The controls are
// children of the dialog, which deletes them.
class Form : public wxDialog {
 public:
  Form() : wxDialog(nullptr, wxID_ANY, "Form") {
    number = new wxTextCtrl(this, kNumber);
    byte = new wxTextCtrl(this, kByte);
    label = new wxTextCtrl(this, kLabel);
    check = new wxCheckBox(this, kCheck, "Check");
    const wxString items[] = {"PV", "SV", "TV"};
    list = new wxChoice(this, kList, wxDefaultPosition, wxDefaultSize, 3, items);
  }

  // One list of calls serves both directions: false shows the members in the controls, true takes
  // the controls' contents back. False is returned when an entry is refused, and the calls after
  // that entry are not reached.
  bool Exchange(bool save) {
    return UpdateData(*this, save, [this](CDataExchange& dx) {
      DDX_Text(dx, kNumber, numberValue);
      DDX_Text(dx, kByte, byteValue);
      DDX_Text(dx, kLabel, labelValue);
      // Comes right after the exchange of the same member, as it checks the text just taken. When
      // showing, it also sets the edit's own limit.
      DDV_MaxChars(dx, labelValue, 5);
      DDX_Check(dx, kCheck, checkValue);
      DDX_CBIndex(dx, kList, listIndex);
    });
  }

  float numberValue = 0.1f;
  unsigned char byteValue = 7;
  std::string labelValue = "DEGC";
  int checkValue = 1;
  int listIndex = 2;
  wxTextCtrl* number;
  wxTextCtrl* byte;
  wxTextCtrl* label;
  wxCheckBox* check;
  wxChoice* list;
};

TEST(DataExchange, ShowsAndTakesBackEveryKind) {
  res::InitProgramResources();
  Form form;
  ASSERT_TRUE(form.Exchange(false));
  EXPECT_EQ(form.number->GetValue(), "0.1");
  EXPECT_EQ(form.byte->GetValue(), "7");
  EXPECT_EQ(form.label->GetValue(), "DEGC");
  // The label edit takes no more than five characters.
  form.label->ChangeValue("ABCDEF");
  // Checks just that the text did not get in whole; what remains of it is up to the toolkit.
  EXPECT_NE(form.label->GetValue(), "ABCDEF");
  EXPECT_TRUE(form.check->GetValue());
  EXPECT_EQ(form.list->GetSelection(), 2);

  // Blanks around a number are accepted, and 255 below is the highest value the byte member can
  // hold.
  form.number->ChangeValue(" 21.6 ");
  form.byte->ChangeValue("255");
  form.label->ChangeValue("KPA");
  form.check->SetValue(false);
  form.list->SetSelection(0);
  ASSERT_TRUE(form.Exchange(true));
  EXPECT_EQ(form.numberValue, 21.6f);
  EXPECT_EQ(form.byteValue, 255);
  EXPECT_EQ(form.labelValue, "KPA");
  EXPECT_EQ(form.checkValue, 0);
  EXPECT_EQ(form.listIndex, 0);
  form.Destroy();
}

TEST(DataExchange, RefusedEntriesShowThePromptAndStop) {
  res::InitProgramResources();
  struct Case {
    // Each case changes one control, so the others still show valid values and the one prompt must
    // come from this entry.
    int control;
    const char* text;
    const char* prompt;
  };
  const Case cases[] = {
      {kNumber, "abc", "Enter a number."},
      {kNumber, "1,5", "Enter a number."},
      {kByte, "256", "Enter an integer between 0 and 255."},
      {kByte, "-1", "Enter an integer between 0 and 255."},
      {kLabel, "TOOLONG", "Enter no more than 5 characters."},
      // No byte in the module's code page.
      {kLabel, "Ω", "Enter only Western European characters."},
      {kNumber, "1Ω", "Enter a number."},
      {kByte, "日", "Enter an integer between 0 and 255."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Form form;
    ASSERT_TRUE(form.Exchange(false));
    auto* edit = static_cast<wxTextCtrl*>(form.FindWindow(c.control));
    // As if it got past the edit's limit: GTK would drop the whole text.
    edit->SetMaxLength(0);
    edit->ChangeValue(wxString::FromUTF8(c.text));
    DialogRecorder dialogs;
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_FALSE(form.Exchange(true));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, c.prompt);
    EXPECT_EQ(dialogs.Records()[0].caption, "TEP Configuration");
    // What was refused stays as it was; what came before was taken.
    EXPECT_EQ(form.numberValue, 0.1f);
    EXPECT_EQ(form.byteValue, 7);
    EXPECT_EQ(form.labelValue, "DEGC");
    form.Destroy();
  }
}

// What a read-only edit shows came from the program, not from the user: a
// text there that is no number is left alone, and the exchange goes on.
TEST(DataExchange, ReadOnlyEditsNeverRefuse) {
  res::InitProgramResources();
  struct Case {
    const char* what;
    float member;
    const char* shown;  // put there after the member was shown; nullptr: as shown
  };
  const Case cases[] = {
      {"a value that is no number", std::numeric_limits<float>::quiet_NaN(), nullptr},
      {"an infinite value", std::numeric_limits<float>::infinity(), nullptr},
      {"a text that is no number", 4.5f, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form form;
    form.number->SetEditable(false);
    form.numberValue = c.member;
    ASSERT_TRUE(form.Exchange(false));
    if (c.shown != nullptr) form.number->ChangeValue(c.shown);
    form.byte->ChangeValue("9");
    DialogRecorder dialogs;
    EXPECT_TRUE(form.Exchange(true));
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(std::memcmp(&form.numberValue, &c.member, sizeof c.member), 0) << form.numberValue;
    EXPECT_EQ(form.byteValue, 9);
    form.Destroy();
  }
}

// The members hold texts as the module and the files do, one byte a
// character: limits count characters, and every byte shown comes back as
// it was.
TEST(DataExchange, TextsAreTheModulesBytesOneACharacter) {
  res::InitProgramResources();
  Form form;
  form.Show();
  ASSERT_TRUE(guitest::WaitUntilDrawn(form));
  struct Case {
    const char* typed;  // UTF-8
    const char* taken;
  };
  // The second text has five characters but ten bytes in UTF-8, so it would fail a limit that
  // counted bytes. Its expected literal is split around the C, which would otherwise be read as
  // another hex digit of the escape before it.
  const Case cases[] = {
      {"ÄÄÄ", "\xC4\xC4\xC4"},
      {"€Ÿ°Cµ", "\x80\x9F\xB0" "C" "\xB5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(form.Exchange(false));
    form.label->ChangeValue(wxString::FromUTF8(c.typed));
    DialogRecorder dialogs;
    ASSERT_TRUE(form.Exchange(true));
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(form.labelValue, c.taken);
  }
  // Five characters fill the edit, whatever their bytes in UTF-8.
  form.labelValue = "\xC4\xD6\xDC\x80\xFF";
  ASSERT_TRUE(form.Exchange(false));
  EXPECT_EQ(form.label->GetValue(), wxString::FromUTF8("ÄÖÜ€ÿ"));
  form.label->SetInsertionPointEnd();
  // The edit is full, so the sixth character must leave the text as it was.
  form.label->WriteText("X");
  EXPECT_EQ(form.label->GetValue(), wxString::FromUTF8("ÄÖÜ€ÿ"));

  // Every byte, the five the code page leaves undefined too.
  wxTextCtrl* any = new wxTextCtrl(&form, wxID_ANY, "", wxPoint(0, 80));
  std::string everyByte;
  // The counter is an int because an unsigned char would wrap at 0xFF and the loop would not end.
  // The string gets 0x100 - 0x20 = 224 characters.
  for (int byte = 0x20; byte <= 0xFF; ++byte) everyByte += static_cast<char>(byte);
  std::string member = everyByte;
  // Exchanges this edit alone and without DDV_MaxChars, so all 224 characters fit.
  const auto exchange = [&](bool save) {
    return UpdateData(form, save, [&](CDataExchange& dx) { DDX_Text(dx, any->GetId(), member); });
  };
  ASSERT_TRUE(exchange(false));
  EXPECT_EQ(any->GetValue().length(), everyByte.size());
  // The string starts at 0x20, so byte 0x80 is at index 96. It shows as the euro sign, as in
  // Windows-1252.
  EXPECT_EQ(any->GetValue()[0x80 - 0x20], wxUniChar(0x20AC));
  // Emptied so that the comparison below cannot pass on the old contents.
  member.clear();
  ASSERT_TRUE(exchange(true));
  EXPECT_EQ(member, everyByte);
  form.Destroy();
}

// A lenient edit before one of the framework's own: whatever it makes of its
// text, the exchange goes on to the next edit.
TEST(DataExchange, LenientEntriesNeverStopTheExchange) {
  res::InitProgramResources();
  wxDialog form(nullptr, wxID_ANY, "Form");
  auto* lenient = new wxTextCtrl(&form, kNumber);
  auto* next = new wxTextCtrl(&form, kByte, "", wxPoint(0, 40));
  int value = 5;
  unsigned char nextValue = 0;
  // Captured by reference, so assigning to it changes how later exchanges treat the edit.
  LenientShow show = LenientShow::AsTyped;
  const auto exchange = [&](bool save) {
    return UpdateData(form, save, [&](CDataExchange& dx) {
      const auto parse = [](std::string_view text) -> std::optional<int> {
        // Takes the integer at the start and ignores the rest: "12 kg" gives 12, while "kg" gives
        // no value and leads to the fallback.
        if (const auto number = ScanLeadingInteger(text)) return static_cast<int>(*number);
        return std::nullopt;
      };
      DDX_Lenient(dx, kNumber, value, parse, [](int v) { return "<" + std::to_string(v) + ">"; },
                  {"No number", "Lenient", -1}, show);
      // Placed after the lenient edit, so nextValue tells whether the exchange went on past it.
      DDX_Text(dx, kByte, nextValue);
    });
  };
  form.Show();
  ASSERT_TRUE(guitest::WaitUntilDrawn(form));
  ASSERT_TRUE(exchange(false));
  EXPECT_EQ(lenient->GetValue(), "<5>");

  DialogRecorder dialogs;
  SoundRecorder sounds;
  for (const LenientShow mode : {LenientShow::AsTyped, LenientShow::Reformatted}) {
    show = mode;
    lenient->ChangeValue("12 kg");
    next->ChangeValue("3");
    ASSERT_TRUE(exchange(true));
    EXPECT_EQ(value, 12);
    // Taking the value back leaves the text alone in one mode and rewrites it from the parsed
    // value in the other.
    EXPECT_EQ(lenient->GetValue(), mode == LenientShow::AsTyped ? "12 kg" : "<12>");
    EXPECT_EQ(nextValue, 3);
  }
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(sounds.Played().empty());

  // No number: the sound, the caller's box, the fallback and the focus back.
  lenient->ChangeValue("kg");
  next->ChangeValue("4");
  // Moves the focus away first, so that the last check proves the exchange brought it back.
  next->SetFocus();
  dialogs.Expect(Answer::Button(IDOK));
  // Still true, unlike for an entry that DDX_Text refuses: the fallback stands in for the missing
  // number.
  ASSERT_TRUE(exchange(true));
  EXPECT_EQ(value, -1);
  // The loop left the mode at Reformatted, so the fallback -1 is shown through the formatter.
  EXPECT_EQ(lenient->GetValue(), "<-1>");
  EXPECT_EQ(nextValue, 4);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "No number");
  EXPECT_EQ(dialogs.Records()[0].caption, "Lenient");
  EXPECT_EQ(dialogs.Records()[0].boxType, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
  EXPECT_EQ(wxWindow::FindFocus(), lenient);
  form.Destroy();
}

}  // namespace
