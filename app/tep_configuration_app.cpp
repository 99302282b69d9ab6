#include "app/tep_configuration_app.h"

#include <clocale>

#include "app/main_frame.h"
#include "platform/wx/message_box_dialog.h"
#include "platform/wx/sound_player.h"
#include "resources/program_resources.h"
#include "platform/wx/wx_text.h"

bool CTEPConfigurationApp::InitInstance() {
  SetAppName("TEP Configuration");
  // The program's texts are written with a decimal point, whatever the
  // desktop's locale (GTK takes the user's at start-up).
  std::setlocale(LC_NUMERIC, "C");
  res::InitProgramResources();
  res::ApplyCompactControlStyle();
  platform::wx::InstallMessageBoxHandler();
  platform::wx::InstallSoundPlayer();
  // The program reads its own command line: "-e" is no wx option.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(platform::wx::FromWx(argv[i]));
  if (!program.InitInstance(arguments)) return false;
  if (program.MainFrame() != nullptr) SetTopWindow(program.MainFrame());
  return true;
}

int CTEPConfigurationApp::OnRun() {
  if (program.Embedding()) return 0;
  return wxApp::OnRun();
}

int CTEPConfigurationApp::ExitInstance() {
  program.ExitInstance();
  return wxApp::OnExit();
}
