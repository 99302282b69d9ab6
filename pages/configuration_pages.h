// The seven pages of the main view's property sheet.
#pragma once

#include "pages/page_alarms.h"
#include "pages/page_analog_outputs.h"
#include "pages/page_display.h"
#include "pages/page_hart.h"
#include "pages/page_linearisation.h"
#include "pages/page_modbus.h"
#include "pages/page_process_data.h"
