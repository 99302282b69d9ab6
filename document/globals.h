// The program's two process-wide settings.
#pragma once

// The serial port number that every device operation hands to the link:
// 1..255 in use, 0 until start-up has read the profile.
extern int g_commPort;

// 1 when the program was started in engineering mode ("-e"), else 0.
extern int g_engineering;
