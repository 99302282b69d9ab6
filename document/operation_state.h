// The view's busy state and the communications indicator, apart from their
// windows.
#pragma once

#include <optional>
#include <string_view>

// The values of the view's operationState; 0 is idle.
enum OperationState : int {
  Idle = 0,
  Downloading = 1,
  Uploading = 2,
  MonitoringHart = 3,
  MonitoringVariables = 4,
  SettingHartComms = 5,
  ReadingHartComms = 6,
  SettingAO1 = 7,
  SettingAO2 = 8,
  SettingAO3 = 9,
  SettingMode = 10,
  TrimmingAO = 12,
  SettingAlarms = 13,
  SettingLinearSource = 14,
  DownloadingTable = 15,
  UploadingTable = 16,
  ClearingAlarms = 17,
  WritingId = 18,
  FixingAO = 19,
  StartUp = 20,
  SettingTag = 22,
  ResettingTrim = 23,
};

// The busy value of the operations that have no state of their own (the
// display quick sets and test, the output-module commands, File > New):
// outside the table, so neither the timer chain nor the pages act on it.
inline constexpr int kOtherOperation = 99;

// The program status an operation shows when it starts; nullopt for StartUp
// (the status keeps "IDLE"), the other busy value and numbers outside the
// table.
std::optional<std::string_view> ProgramStatusText(int state);

// An upload, a download or a curve transfer: the document is being filled
// from the module, or sent to it, over the timer chain. Opening, saving and
// printing would replace the document or copy the pages over it meanwhile.
constexpr bool TransfersConfiguration(int state) {
  return state == Uploading || state == Downloading || state == UploadingTable || state == DownloadingTable;
}

enum CommsIndicatorState : int { CommsOk = 0, CommsBad = 1, CommsIdle = 2 };

// "Communication OK", "Bad Communication", "Communication Idle".
std::string_view CommsStatusText(CommsIndicatorState state);

// The four LEDs of the communications status, stacked at one place.
enum class CommsLed { DarkGreen, BrightGreen, Red, Yellow };

// Which LED shows for each indicator state. The two greens take turns with
// every success, bright green first after the program starts, so the LED
// blinks while an operation runs.
class CommsLedSequence {
 public:
  CommsLed Next(CommsIndicatorState state);

 private:
  bool darkNext_ = false;
};
