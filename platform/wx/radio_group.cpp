#include "platform/wx/radio_group.h"

#include <gtk/gtk.h>
#include <wx/radiobut.h>

namespace platform::wx {

namespace {

constexpr const char* kNoneKey = "tep-none-radio";
constexpr const char* kOwnerKey = "tep-none-radio-of-group";

void DestroyNone(gpointer none) {
  gtk_widget_destroy(GTK_WIDGET(none));
  g_object_unref(none);
}

}  // namespace

void ClearRadioGroup(wxRadioButton& member) {
  auto* memberButton = GTK_RADIO_BUTTON(member.GetHandle());
  // The group's hidden button, found through any of its members.
  for (GSList* node = gtk_radio_button_get_group(memberButton); node != nullptr; node = node->next) {
    if (g_object_get_data(G_OBJECT(node->data), kNoneKey) != nullptr) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(node->data), TRUE);
      return;
    }
  }
  // A bare GTK button, never shown, that wx's handlers never see; it goes
  // with the button it was made for.
  GtkWidget* none = gtk_radio_button_new_from_widget(memberButton);
  g_object_ref_sink(none);
  g_object_set_data(G_OBJECT(none), kNoneKey, GINT_TO_POINTER(1));
  g_object_set_data_full(G_OBJECT(memberButton), kOwnerKey, none, DestroyNone);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(none), TRUE);
}

}  // namespace platform::wx
