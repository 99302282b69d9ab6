// The stop and busy bookkeeping of the view's device operations, apart from
// their windows: which operation runs (by its serial), the point accesses
// under way, a Stop that must wait for the access it came in, and the
// confirmation of an operation about to begin.
//
// Every access, box and dialog dispatches events, so a Stop or another
// operation's menu command can come while an operation is inside one of
// them. The operation takes its serial when it begins and, after each of
// them, asks StillRunning(serial) before it touches anything.
#pragma once

class OperationTracker {
 public:
  // Counts one point access under way for as long as it lives.
  class AccessScope {
   public:
    explicit AccessScope(OperationTracker& tracker) : tracker_(tracker) { ++tracker_.accessDepth_; }
    ~AccessScope() { --tracker_.accessDepth_; }
    AccessScope(const AccessScope&) = delete;
    AccessScope& operator=(const AccessScope&) = delete;

   private:
    OperationTracker& tracker_;
  };

  // Marks an operation between its idle check and its start, while its
  // confirmation is asked, for as long as it lives.
  class StartingScope {
   public:
    explicit StartingScope(OperationTracker& tracker) : tracker_(tracker) { tracker_.starting_ = true; }
    ~StartingScope() { tracker_.starting_ = false; }
    StartingScope(const StartingScope&) = delete;
    StartingScope& operator=(const StartingScope&) = delete;

   private:
    OperationTracker& tracker_;
  };

  // Whether nothing here keeps an operation from beginning: none is being
  // confirmed and no access is under way. (The view's state is checked too.)
  bool MayBegin() const { return !starting_ && accessDepth_ == 0; }
  bool AccessUnderWay() const { return accessDepth_ > 0; }

  // An operation begins: a new serial, which it returns, with no Stop
  // pending and the mark of a Stop during an access cleared.
  unsigned Begin();
  // The running operation's serial.
  unsigned Serial() const { return serial_; }

  // Stop. Inside an access it must wait for the access to return: it is
  // remembered, and true. Otherwise it ends the running operation now (a
  // new serial) and false; the caller then does the rest of the Stop. Only
  // Begin clears the mark of an earlier Stop during an access.
  bool RequestStop();
  // After an access has returned: once the outermost one has, a Stop that
  // came during it ends the running operation, as RequestStop does outside
  // an access (a new serial, then `stopSteps()`, the rest of the Stop), and
  // marks it stopped during an access. Whether it did.
  template <typename StopSteps>
  bool ApplyDeferredStop(StopSteps&& stopSteps);

  // Whether the operation that was running when `serial` was taken still
  // runs: no Stop ended it and no other began since.
  bool StillRunning(unsigned serial) const { return serial == serial_ && !stoppedDuringAccess_; }
  // Whether a Stop ended the running operation inside one of its accesses:
  // what is left of it then does nothing. Until the next Begin.
  bool StoppedDuringAccess() const { return stoppedDuringAccess_; }

 private:
  // Whether a deferred Stop is due now; takes it.
  bool TakeDeferredStop();

  int accessDepth_ = 0;
  bool starting_ = false;
  bool stopPending_ = false;
  bool stoppedDuringAccess_ = false;
  // Changes when an operation begins and when a Stop ends one.
  unsigned serial_ = 0;
};

template <typename StopSteps>
bool OperationTracker::ApplyDeferredStop(StopSteps&& stopSteps) {
  if (!TakeDeferredStop()) return false;
  stopSteps();
  stoppedDuringAccess_ = true;
  return true;
}
