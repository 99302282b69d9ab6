// One LED of the communications status: a 16 x 16 bitmap drawn with the
// colour of its pixel (0, 0) left out, so the round LED sits on the form's
// background without a square frame.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/window.h>

class CCommsIndicatorTransparent : public wxWindow {
 public:
  CCommsIndicatorTransparent() = default;

  // Takes the place of the form's static control: the same parent, id,
  // position and size, and the same visibility; the static goes.
  void SubclassStatic(wxWindow* placeholder);

  // Loads the program's bitmap `resourceId` and takes the colour of its
  // pixel (0, 0) as the one not drawn.
  void SetBitmap(int resourceId);

  // Draws the bitmap at (0, 0) of `dc` at its own size; pixels of the
  // transparent colour leave what `dc` held there.
  void DrawTransparent(wxDC& dc) const;

  const wxColour& TransparentColour() const { return transparentColor; }

  // Shown or hidden by drawing the LED or nothing: the LEDs change with
  // every access, and a window that really hides makes GTK lay out its
  // whole window again.
  bool Show(bool show = true) override;
  bool IsShown() const override { return lit; }

 private:
  void OnPaint(wxPaintEvent& event);

  bool lit = true;
  wxBitmap bitmap;
  wxColour transparentColor;
};
