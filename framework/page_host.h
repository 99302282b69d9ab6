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
  // keeps what was typed.
  virtual bool PageUpdateDocumentFromView() = 0;

 protected:
  ~IPageHost() = default;
};
