/*
 * Loads the dialog's picture and button from the XRC resource IDD_MAKER.
 */
#include "pages/dialog_quillon_ind.h"

#include <wx/xrc/xmlres.h>

CDialogQuillonInd::CDialogQuillonInd(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_MAKER");
}
