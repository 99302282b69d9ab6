// What a configuration page asks of the view whose sheet holds it. The view
// implements it; a page reaches it through its sheet's parent window.
#pragma once

#include "platform/com/types.h"

class CTEPConfigurationDoc;

class IPageHost {
 public:
  // The view's operationState (an OperationState; 0 is idle).
  virtual int PageOperationState() const = 0;
  // Output option in the low nibble, relay option in the high nibble.
  virtual BYTE PageModelByte() const = 0;
  virtual const CTEPConfigurationDoc& PageDocument() const = 0;
  // The active page's controls and every page's members into the document,
  // then the document's checks; the active page shows the result. False
  // when an entry was refused: the document is untouched and the page
  // keeps what was typed. Also false, and nothing done, while a transfer
  // fills the document from the module or sends it.
  virtual bool PageUpdateDocumentFromView() = 0;

  // The view's operations that the pages' buttons start; each runs in the
  // view's device-operation frame and refuses itself while another runs.
  virtual void QuickSetHart() = 0;
  virtual void QuickReadHart() = 0;
  virtual void QuickSetDisplay() = 0;
  virtual void QuickSetCustomLabel() = 0;
  virtual void TestDisplay() = 0;
  virtual void QuickSetAlarms() = 0;
  virtual void QuickReadAlarms() = 0;
  virtual void ClearAlarms() = 0;
  virtual void SetCurveSource() = 0;
  virtual void QuickSetAO1() = 0;
  virtual void QuickSetAO2() = 0;
  virtual void QuickSetAO3() = 0;
  virtual void MonitorVariables() = 0;
  virtual void MonitorHart() = 0;
  // The custom curve's table to the module and back.
  virtual void DownloadCurve() = 0;
  virtual void UploadCurve() = 0;
  // The output operations of the trimming dialog, each on the operands the
  // dialog sets first: the output (1 to 3), the command register's value,
  // the measured current and the current to fix at, in mA.
  virtual void PageSetAoChannel(short channel) = 0;
  virtual void PageSetModeCommand(BYTE command) = 0;
  virtual void PageSetTrimValue(float milliamps) = 0;
  virtual void PageSetFixValue(float milliamps) = 0;
  virtual void SetMode() = 0;
  virtual void TrimAO() = 0;
  virtual void FixAO() = 0;
  virtual void ResetTrim() = 0;
  // Whether the last SetMode or FixAO wrote its point to the module.
  virtual bool PageCommandWritten() const = 0;
  // The document's edits that the pages do not hold, in their dialogs: the
  // specified slave's long address, and alarm 1's or 2's additional status
  // bits.
  virtual void EditHartLongAddress() = 0;
  virtual void EditAdditionalStatusBits(int alarm) = 0;

 protected:
  ~IPageHost() = default;
};
