// The main view in a frame of its own, as the program makes it, with
// veld_com registered where the program finds it and no module attached
// (port 0 answers nothing). For tests of the view and of its pages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/configuration_doc.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/sound_recorder.h"
#include "tests/support/test_support.h"
#include "view/frame_hooks.h"

class CTEPConfigurationView;
class wxFrame;

namespace guitest {

// What the view asked of its frame, in order.
struct RecordingFrame final : IViewFrame {
  void EnableClose(bool enable) override;
  void SetMessageText(const std::string& text) override;
  std::vector<std::string> calls;
};

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The frame and the view; with `initialUpdate` also shown, in the start-up
  // state with its tick due in a second.
  CTEPConfigurationView& Open(bool initialUpdate = true);
  // Shown, past the start-up by Stop, with the frame's calls forgotten.
  CTEPConfigurationView& OpenIdle();

  testsupport::ScopedRegistryDir registry;
  DialogRecorder dialogs;
  SoundRecorder sounds;
  CTEPConfigurationDoc document;
  RecordingFrame hooks;
  wxFrame* frame = nullptr;
  CTEPConfigurationView* view = nullptr;
};

}  // namespace guitest
