// The program's start and end, apart from the wx application object so that
// tests can run them inside their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wx/single_instance.h"

class CMainFrame;
class CTEPConfigurationDoc;

class TepProgram {
 public:
  TepProgram();
  ~TepProgram();
  TepProgram(const TepProgram&) = delete;
  TepProgram& operator=(const TepProgram&) = delete;

  // The start-up, given the command line's arguments after the program's
  // name: one running copy, COM, a box for damaged registry files, the
  // document (a file named on the command line is read into it), then the
  // frame and the view, the window shown, the engineering switch and the port
  // from the profile. False when the program cannot start; it then shows why.
  bool InitInstance(const std::vector<std::string>& arguments);
  // The end: the port and the recent files back into the profile (only
  // after a start that read it; what cannot be written is told) and the
  // single-instance lock let go.
  void ExitInstance();

  CMainFrame* MainFrame() const { return frame; }
  CTEPConfigurationDoc* Document() const { return document.get(); }
  // Started with the framework's embedding or automation switch: no window.
  bool Embedding() const { return embedding; }

 private:
  std::unique_ptr<platform::wx::SingleInstanceLock> instanceSemaphore;
  std::unique_ptr<CTEPConfigurationDoc> document;
  CMainFrame* frame = nullptr;
  bool embedding = false;
  // A refused second copy never writes the profile, so it cannot change the
  // port of the copy that runs.
  bool profileRead = false;
};
