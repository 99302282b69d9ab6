/*
 * Checks with GTK itself whether controls fit: GtkWarnings gathers the Gtk domain's log messages
 * through a handler installed for its lifetime, and Clipping compares a control's actual size with
 * GTK's measurements. Clipping chooses the measure by the kind of control: scroll ranges for
 * multi-line edits, height at the given width for wrapped labels, the natural size otherwise.
 */
#include "tests/gui/gtk_checks.h"

#include <gtk/gtk.h>

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace guitest {

namespace {

constexpr const char* kDomain = "Gtk";

void Record(const gchar*, GLogLevelFlags, const gchar* message, gpointer messages) {
  static_cast<std::vector<std::string>*>(messages)->emplace_back(message);
}

std::string Pixels(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

}  // namespace

// The handler holds the address of messages_ until the destructor removes it, so the object must
// stay in place.
GtkWarnings::GtkWarnings()
    : handler_(g_log_set_handler(kDomain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                 &Record, &messages_)) {}

GtkWarnings::~GtkWarnings() { g_log_remove_handler(kDomain, handler_); }

std::string Clipping(wxWindow& control, LabelText labels) {
  auto* widget = static_cast<GtkWidget*>(control.GetHandle());
  const wxSize size = control.GetSize();
  auto* edit = dynamic_cast<wxTextCtrl*>(&control);
  if (edit != nullptr && edit->IsMultiLine()) {
    // The text view scrolls when its lines do not fit.
    auto* scrolled = GTK_SCROLLED_WINDOW(widget);
    for (GtkAdjustment* adjustment :
         {gtk_scrolled_window_get_vadjustment(scrolled), gtk_scrolled_window_get_hadjustment(scrolled)}) {
      // Upper is the extent of the text and page size the visible part; half a pixel is tolerated,
      // so 100.4 in 100 still fits.
      if (gtk_adjustment_get_upper(adjustment) > gtk_adjustment_get_page_size(adjustment) + 0.5) {
        return "its lines do not fit in " + Pixels(size.x, size.y);
      }
    }
    return {};
  }
  if (dynamic_cast<wxStaticText*>(&control) != nullptr) {
    if (control.GetLabel().empty()) return {};
    if (labels == LabelText::Wrapped) {
      int minimum = 0;
      int natural = 0;
      gtk_widget_get_preferred_width(widget, &minimum, &natural);
      if (minimum > size.x) {
        return "a word needs " + std::to_string(minimum) + " pixels, the label has " + std::to_string(size.x);
      }
      // A wrapped text's height depends on its width, so it is asked for at the label's actual
      // width, once the minimum width is known to fit.
      gtk_widget_get_preferred_height_for_width(widget, size.x, &minimum, &natural);
      if (natural > size.y) {
        return "the text needs " + std::to_string(natural) + " pixels of height, the label has " +
               std::to_string(size.y);
      }
      return {};
    }
  }
  // wx's best size of a button is never below its default button size:
  // what counts is what GTK asks for.
  GtkRequisition natural;
  gtk_widget_get_preferred_size(widget, nullptr, &natural);
  const bool wide = edit == nullptr && natural.width > size.x;
  if (!wide && natural.height <= size.y) return {};
  return "needs " + Pixels(natural.width, natural.height) + ", has " + Pixels(size.x, size.y);
}

}  // namespace guitest
