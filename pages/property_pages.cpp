/*
 * Sets up the common page panel with tab traversal and its caption.
 */
#include "pages/property_pages.h"

CPropertyPage::CPropertyPage(wxWindow* sheet, const char* tabCaption)
    : wxPanel(sheet, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), caption(tabCaption) {}
