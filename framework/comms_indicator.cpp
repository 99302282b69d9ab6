/*
 * Puts a self-painted window where a form's static control stood and draws a masked bitmap in it,
 * or nothing. SetBitmap supplies the picture, Show flips the flag, and both ask for the repaint in
 * which OnPaint reads them.
 */
#include "framework/comms_indicator.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "resources/program_resources.h"

void CCommsIndicatorTransparent::SubclassStatic(wxWindow* placeholder) {
  Create(placeholder->GetParent(), placeholder->GetId(), placeholder->GetPosition(), placeholder->GetSize(),
         wxBORDER_NONE | wxTRANSPARENT_WINDOW);
  // A font and colour of its own, so that a paint asks GTK's style for no
  // defaults.
  SetOwnFont(placeholder->GetFont());
  SetOwnForegroundColour(placeholder->GetForegroundColour());
  // Drawn after its siblings' backgrounds, as the static was.
  MoveAfterInTabOrder(placeholder);
  Show(placeholder->IsShown());
  placeholder->Destroy();
  Bind(wxEVT_PAINT, &CCommsIndicatorTransparent::OnPaint, this);
}

void CCommsIndicatorTransparent::SetBitmap(int resourceId) {
  bitmap = res::LoadProgramBitmap(resourceId);
  // After a failed load the bitmap is invalid: there is no pixel (0, 0) to read, and
  // DrawTransparent draws nothing.
  if (!bitmap.IsOk()) return;
  const wxImage image = bitmap.ConvertToImage();
  transparentColor = wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
  bitmap.SetMask(new wxMask(bitmap, transparentColor));
  Refresh();
}

bool CCommsIndicatorTransparent::Show(bool show) {
  if (show == lit) return false;
  lit = show;
  Refresh();
  return true;
}

void CCommsIndicatorTransparent::DrawTransparent(wxDC& dc) const {
  if (bitmap.IsOk()) dc.DrawBitmap(bitmap, 0, 0, true);
}

void CCommsIndicatorTransparent::OnPaint(wxPaintEvent&) {
  // The paint DC is made even when unlit, since a wxEVT_PAINT handler must create one.
  wxPaintDC dc(this);
  if (lit) DrawTransparent(dc);
}
