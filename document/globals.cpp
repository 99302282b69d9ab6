/*
 * Gives the two settings their storage, zero until assigned elsewhere.
 */
#include "document/globals.h"

int g_commPort = 0;
int g_engineering = 0;
