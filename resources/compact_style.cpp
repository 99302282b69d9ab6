// GTK's themes give controls far more height than the templates' rectangles
// (a push button of 14 dialog units, an edit of 12 or 13, a check box or
// radio button of 10, a static of 8). This style sheet takes out the extra
// padding and minimum sizes once for the whole program, instead of each
// window enlarging its own controls.
#include <gtk/gtk.h>

#include "resources/program_resources.h"

namespace res {
namespace {

constexpr char kCompactCss[] = R"css(
/* A state shows at once: a radio mark or check box does not fade in. */
* {
  transition: none;
}
button {
  min-height: 0;
  min-width: 0;
  padding: 1px 6px;
}
entry {
  min-height: 0;
  padding: 1px 3px;
}
spinbutton:not(.vertical) button {
  min-height: 0;
  min-width: 0;
  padding: 0 3px;
}
/* A horizontal up-down control is arrows only as well: GTK gives the width
   its buttons leave to the text, whose value must not peep out there. */
spinbutton.horizontal {
  font-size: 1px;
  padding-left: 0;
  padding-right: 0;
  color: transparent;
  caret-color: transparent;
}
/* An up-down control (wxSpinButton) is arrows only: its text, which it never
   shows, must not make it taller than its template's rectangle. */
spinbutton.vertical {
  font-size: 1px;
}
spinbutton.vertical button {
  min-height: 0;
  min-width: 0;
  padding: 0;
  border-top-width: 0;
  border-bottom-width: 0;
}
spinbutton.vertical entry {
  min-height: 0;
  min-width: 0;
  padding: 0;
  border-width: 0;
}
combobox button.combo, combobox entry {
  min-height: 0;
  padding-top: 1px;
  padding-bottom: 1px;
}
checkbutton, radiobutton {
  min-height: 0;
  padding: 0;
}
check, radio {
  min-height: 13px;
  min-width: 13px;
  margin: 0 4px 0 0;
}
notebook > header > tabs > tab {
  min-height: 0;
  min-width: 0;
  padding: 2px 8px;
}
/* A progress bar fills most of its rectangle, as the templates draw it. */
progressbar.horizontal > trough, progressbar.horizontal > trough > progress {
  min-height: 12px;
}
scale {
  min-height: 0;
  padding: 4px 6px;
}
)css";

}  // namespace

void ApplyCompactControlStyle() {
  static bool applied = false;
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr || applied) return;
  applied = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
  // Above any theme; a user's own gtk.css still has the last word.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace res
