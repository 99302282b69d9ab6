// What more than one of the view's files needs, and no other folder.
#pragma once

#include <cmath>

#include "device/veld_link.h"

// A float of the module into `field`. One that is no number stays out of
// the document; the read itself counts as done, as the module answered.
inline bool ReadFiniteFloat(IVeld& veld, WORD point, float& field) {
  float value = field;
  const bool read = veld.ReadFloat(point, &value);
  if (std::isfinite(value)) field = value;
  return read;
}
