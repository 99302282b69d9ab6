// The application object of TEP Configuration.
#pragma once

#include <wx/app.h>

#include "app/tep_program.h"

// Passes the wxWidgets start, run and exit calls on to the one TepProgram it owns, which holds the
// program's state.
class CTEPConfigurationApp : public wxApp {
 public:
  bool OnInit() override { return InitInstance(); }
  int OnRun() override;
  int OnExit() override { return ExitInstance(); }

  bool InitInstance();
  int ExitInstance();

 private:
  TepProgram program;
};

wxDECLARE_APP(CTEPConfigurationApp);
