/*
 * Ends an operation, or begins the next, by moving the serial on, so that a serial taken earlier
 * no longer passes StillRunning.
 */
#include "document/operation_tracker.h"

unsigned OperationTracker::Begin() {
  stoppedDuringAccess_ = false;
  stopPending_ = false;
  return ++serial_;
}

bool OperationTracker::RequestStop() {
  if (accessDepth_ > 0) {
    stopPending_ = true;
    return true;
  }
  ++serial_;
  return false;
}

bool OperationTracker::TakeDeferredStop() {
  if (!stopPending_ || accessDepth_ > 0) return false;
  stopPending_ = false;
  ++serial_;
  return true;
}
