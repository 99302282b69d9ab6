// What more than one of the view's files needs, and no other folder.
#pragma once

#include <cmath>

#include "device/veld_link.h"

// What a failed read leaves in the float it was given. The link leaves 0,
// or part of the module's bytes, there.
enum class FailedRead {
  // The field takes that, as the reads straight into the document and the
  // pages' members do (the upload, whose entry holds what its failed read
  // delivered, the quick reads, the HART monitor, the curve's rows).
  TakesWhatTheLinkLeft,
  // The field keeps the module's last value on show: the status and
  // identity reads and the variable monitor.
  KeepsField,
};

struct FloatRead {
  bool read;   // the module answered
  bool taken;  // `field` took what the read gave, a number
};

// A float of the module into `field`. One that is no number stays out of
// the document and the pages, which show the last number; the read itself
// counts as done, as the module answered.
inline FloatRead ReadFiniteFloat(IVeld& veld, WORD point, float& field, FailedRead failed) {
  float value = field;
  const bool read = veld.ReadFloat(point, &value);
  const bool taken = (read || failed == FailedRead::TakesWhatTheLinkLeft) && std::isfinite(value);
  if (taken) field = value;
  return {read, taken};
}
