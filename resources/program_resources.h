// The program's compiled-in resources: the XRC templates, menu and toolbar,
// bitmaps and icon, and the one style that makes GTK's controls fit the
// templates' rectangles.
#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

namespace res {

// Once, before the first window is made and before any XRCID() of the
// program's names: registers every name of resource_ids.h with its number,
// installs the XRC handlers (with the one for stretched pictures) and loads
// the templates compiled into the program. A second call does nothing.
void InitProgramResources();

// Once, after wx has started GTK and before the first window is made:
// compact padding and minimum sizes for GTK's controls for the whole program,
// so that every control fits the rectangle its template gives it. Later
// calls do nothing.
void ApplyCompactControlStyle();

// Bitmap resource `id` (136 to 139 the LEDs, 160 the maker's picture, 164
// the banner) as drawn, without a mask; an invalid bitmap for another id.
wxBitmap LoadProgramBitmap(int id);

// Icon 128 in the sizes that the frame and the desktop ask for.
wxIconBundle LoadApplicationIcons();

}  // namespace res
