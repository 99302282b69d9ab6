/*
 * Checks who answers a message box and who hears a sound. A box goes to the installed handler,
 * whose return value becomes the caller's answer; with none installed, the default button answers
 * and the text goes to stderr. Sounds go to a handler of their own or nowhere. The handlers
 * installed here capture locals of their test, so each test removes its handler before it ends.
 */
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBox, WithoutHandlerTheDefaultButtonAnswersAndStderrShowsTheBox) {
  struct Case {
    UINT type;
    int answer;
  };
  // MB_DEFBUTTON2 and MB_DEFBUTTON3 count the buttons in their order in the box: in MB_YESNOCANCEL
  // the third is Cancel.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},  // no third button: the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Must be idle", "Warning", c.type), c.answer);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Must be idle\n");
  }
}

TEST(MessageBox, InstalledHandlerSeesTheBoxAndAnswersIt) {
  std::vector<platform::MessageBoxRequest> shown;
  auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& box) {
    shown.push_back(box);
    return IDNO;
  });
  // Setting a handler hands back the one before it. It is empty here, so no earlier test left one
  // behind.
  EXPECT_FALSE(previous);
  EXPECT_EQ(MessageBoxA(nullptr, "Upload configuration?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Upload configuration?");
  EXPECT_EQ(shown[0].caption, "Confirm");
  EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);

  // A null caption is "Error", as on the desktop it came from.
  MessageBoxA(nullptr, "x", nullptr, MB_OK);
  EXPECT_EQ(shown.back().caption, "Error");

  EXPECT_TRUE(platform::SetMessageBoxHandler(nullptr));
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "t", "c", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "c: t\n");
  // Still 2: the box shown after the removal went to stderr and not to the old handler.
  EXPECT_EQ(shown.size(), 2u);
}

TEST(Sound, PlaysThroughTheHandlerOrNotAtAll) {
  platform::PlaySoundResource(142);  // no handler: nothing, and no failure
  std::vector<int> played;
  platform::SetSoundHandler([&](int id) { played.push_back(id); });
  platform::PlaySoundResource(142);
  platform::PlaySoundResource(148);
  platform::SetSoundHandler(nullptr);
  platform::PlaySoundResource(142);
  EXPECT_EQ(played, (std::vector<int>{142, 148}));
}

}  // namespace
