#include "platform/wx/upper_case_edit.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include "platform/wx/wx_text.h"

namespace platform::wx {

namespace {

// Set on an entry while the program puts its own text there.
constexpr const char* kShowingKey = "tep-showing-program-text";

// GTK's entry inserts every text, whatever brought it, through its
// "insert-text" signal: the capitals go in in its place, and `position`
// ends after them, where GTK then puts the caret.
void InsertCapitals(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
  if (g_object_get_data(G_OBJECT(editable), kShowingKey) != nullptr) return;
  const wxString given = wxString::FromUTF8(text, length < 0 ? wxString::npos : static_cast<size_t>(length));
  const wxString upper = UpperCaseText(given);
  if (upper == given) return;
  const wxScopedCharBuffer utf8 = upper.utf8_str();
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(InsertCapitals), data);
  gtk_editable_insert_text(editable, utf8.data(), static_cast<gint>(utf8.length()), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(InsertCapitals), data);
  g_signal_stop_emission_by_name(editable, "insert-text");
}

}  // namespace

wxString UpperCaseText(const wxString& text) {
  wxString upper;
  upper.reserve(text.length());
  for (const wxUniChar c : text) {
    // Unicode's capital, whatever the process's locale.
    const wxUniChar capital(static_cast<unsigned>(g_unichar_toupper(static_cast<gunichar>(c.GetValue()))));
    upper += AnsiByteOf(c) && !AnsiByteOf(capital) ? c : capital;
  }
  return upper;
}

void ForceUpperCase(wxTextCtrl& edit) {
  GtkWidget* entry = edit.GetHandle();
  if (!GTK_IS_EDITABLE(entry)) return;
  g_signal_connect(entry, "insert-text", G_CALLBACK(InsertCapitals), nullptr);
}

void ShowText(wxTextCtrl& edit, const wxString& text) {
  GObject* entry = G_OBJECT(edit.GetHandle());
  g_object_set_data(entry, kShowingKey, entry);
  edit.ChangeValue(text);
  g_object_set_data(entry, kShowingKey, nullptr);
}

}  // namespace platform::wx
