/*
 * Maps the view's busy state to status text, and the communications state to text and an LED. The
 * text functions are stateless lookups that return views of string literals, so a caller may keep
 * the result for the life of the program. Only CommsLedSequence carries something from call to
 * call: which green is due next.
 */
#include "document/operation_state.h"

std::optional<std::string_view> ProgramStatusText(int state) {
  switch (state) {
    case Idle:
      return "IDLE";
    case Downloading:
      return "Downloading";
    case Uploading:
      return "Uploading";
    case MonitoringHart:
      return "Monitoring HART";
    case MonitoringVariables:
      return "Monitoring Variables";
    case SettingHartComms:
      return "Setting HART Comms";
    case ReadingHartComms:
      return "Reading HART Comms";
    case SettingAO1:
      return "Setting AO1";
    case SettingAO2:
      return "Setting AO2";
    case SettingAO3:
      return "Setting AO3";
    case SettingMode:
      return "Setting Mode";
    case TrimmingAO:
      return "Trimming AO";
    case SettingAlarms:
      return "Setting Alarms";
    case SettingLinearSource:
      return "Setting Linear Src";
    case DownloadingTable:
      return "Downloading Table";
    case UploadingTable:
      return "Uploading Table";
    case ClearingAlarms:
      return "Clearing alarms";
    case WritingId:
      return "Writing ID";
    case FixingAO:
      return "Fixing AO";
    case SettingTag:
      return "Setting Tag";
    case ResettingTrim:
      return "Resetting Trimming";
    default:
      return std::nullopt;
  }
}

std::string_view CommsStatusText(CommsIndicatorState state) {
  switch (state) {
    case CommsOk:
      return "Communication OK";
    case CommsBad:
      return "Bad Communication";
    // Idle shares the return after the switch with values outside the enumeration, so there is a
    // text for either.
    case CommsIdle:
      break;
  }
  return "Communication Idle";
}

CommsLed CommsLedSequence::Next(CommsIndicatorState state) {
  switch (state) {
    case CommsOk: {
      const CommsLed led = darkNext_ ? CommsLed::DarkGreen : CommsLed::BrightGreen;
      // Only a success passes the turn on: CommsOk, CommsBad, CommsOk from a new sequence gives
      // BrightGreen, Red, DarkGreen.
      darkNext_ = !darkNext_;
      return led;
    }
    case CommsBad:
      return CommsLed::Red;
    case CommsIdle:
      break;
  }
  return CommsLed::Yellow;
}
