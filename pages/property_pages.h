// The seven configuration pages of the main view's property sheet, each a
// panel that the sheet shows under its tab caption.
#pragma once

#include <wx/panel.h>
#include <wx/string.h>

// Common base of the pages. A derived class passes its own kCaption up, and GetCaption later
// returns it, so the sheet can label any page through this type alone.
class CPropertyPage : public wxPanel {
 public:
  // The text of the page's tab.
  const wxString& GetCaption() const { return caption; }

 protected:
  // Protected, so only derived pages can be built. wxWidgets deletes child windows with their
  // parent, so a page belongs on the heap and is left to the sheet.
  CPropertyPage(wxWindow* sheet, const char* tabCaption);

 private:
  // A copy of the constructor's text, so the pointer passed in need not outlive the call.
  wxString caption;
};

class CPageHart : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "HART";
  explicit CPageHart(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageDisplay : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "Display";
  explicit CPageDisplay(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageAlarms : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "Alarms";
  explicit CPageAlarms(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageLinearisation : public CPropertyPage {
 public:
  // The tab text differs from the class name, so use this constant when matching a page by
  // caption.
  static constexpr const char* kCaption = "Custom Curve";
  explicit CPageLinearisation(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageProcessData : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "Scaling";
  explicit CPageProcessData(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageAnalogOutputs : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "Analog Outputs";
  explicit CPageAnalogOutputs(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};

class CPageModbus : public CPropertyPage {
 public:
  static constexpr const char* kCaption = "MODBUS";
  explicit CPageModbus(wxWindow* sheet) : CPropertyPage(sheet, kCaption) {}
};
