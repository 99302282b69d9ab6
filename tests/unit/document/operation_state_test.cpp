/*
 * Checks the texts for program and communication states and the sequence of LED colours that a
 * series of communication results produces. The texts depend on the state alone, while
 * CommsLedSequence remembers earlier calls, so its results are collected in order from one object.
 */
#include "document/operation_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgramStatus, EveryStateHasItsText) {
  struct Case {
    int state;
    const char* text;
  };
  const Case cases[] = {
      {Idle, "IDLE"},
      {Downloading, "Downloading"},
      {Uploading, "Uploading"},
      {MonitoringHart, "Monitoring HART"},
      {MonitoringVariables, "Monitoring Variables"},
      {SettingHartComms, "Setting HART Comms"},
      {ReadingHartComms, "Reading HART Comms"},
      {SettingAO1, "Setting AO1"},
      {SettingAO2, "Setting AO2"},
      {SettingAO3, "Setting AO3"},
      {SettingMode, "Setting Mode"},
      {TrimmingAO, "Trimming AO"},
      {SettingAlarms, "Setting Alarms"},
      {SettingLinearSource, "Setting Linear Src"},
      {DownloadingTable, "Downloading Table"},
      {UploadingTable, "Uploading Table"},
      {ClearingAlarms, "Clearing alarms"},
      {WritingId, "Writing ID"},
      {FixingAO, "Fixing AO"},
      {SettingTag, "Setting Tag"},
      {ResettingTrim, "Resetting Trimming"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramStatusText(c.state), c.text) << c.state;
  // Start-up keeps "IDLE"; 11, 21 and the further busy value have no text.
  for (const int state : {int{StartUp}, 11, 21, kOtherOperation}) EXPECT_FALSE(ProgramStatusText(state)) << state;
}

TEST(CommsLedSequence, GreensTakeTurnsBrightFirst) {
  CommsLedSequence sequence;
  std::vector<CommsLed> shown;
  // Red and yellow do not restart the alternation. The third good result is bright although a bad
  // one came between, and the fourth is dark after the idle one.
  for (const auto state : {CommsOk, CommsOk, CommsBad, CommsOk, CommsIdle, CommsOk}) {
    shown.push_back(sequence.Next(state));
  }
  EXPECT_EQ(shown, (std::vector<CommsLed>{CommsLed::BrightGreen, CommsLed::DarkGreen, CommsLed::Red,
                                          CommsLed::BrightGreen, CommsLed::Yellow, CommsLed::DarkGreen}));
  EXPECT_EQ(CommsStatusText(CommsOk), "Communication OK");
  EXPECT_EQ(CommsStatusText(CommsBad), "Bad Communication");
  EXPECT_EQ(CommsStatusText(CommsIdle), "Communication Idle");
}

}  // namespace
