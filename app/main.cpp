// TEP Configuration.
#include "app/tep_configuration_app.h"

wxIMPLEMENT_APP(CTEPConfigurationApp);
