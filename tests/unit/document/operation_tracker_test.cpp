#include "document/operation_tracker.h"

#include <gtest/gtest.h>

namespace {

TEST(OperationTracker, StopOutsideAnAccessEndsTheOperationAtOnce) {
  OperationTracker tracker;
  const unsigned running = tracker.Begin();
  EXPECT_EQ(tracker.Serial(), running);
  EXPECT_TRUE(tracker.StillRunning(running));

  EXPECT_FALSE(tracker.RequestStop());
  EXPECT_FALSE(tracker.StillRunning(running));
  EXPECT_FALSE(tracker.StoppedDuringAccess());
  // Nothing is left for an access's return.
  EXPECT_FALSE(tracker.ApplyDeferredStop([] { ADD_FAILURE(); }));
  EXPECT_TRUE(tracker.MayBegin());
}

TEST(OperationTracker, StopDuringAnAccessWaitsForItsReturn) {
  OperationTracker tracker;
  const unsigned running = tracker.Begin();
  int stops = 0;
  {
    const OperationTracker::AccessScope access(tracker);
    EXPECT_TRUE(tracker.AccessUnderWay());
    EXPECT_FALSE(tracker.MayBegin());
    EXPECT_TRUE(tracker.RequestStop());
    // Deferred: the operation still runs, and nothing applies it yet.
    EXPECT_TRUE(tracker.StillRunning(running));
    EXPECT_FALSE(tracker.ApplyDeferredStop([&] { ++stops; }));
  }
  EXPECT_TRUE(tracker.StillRunning(running));

  // The Stop's steps run with the new serial, before the mark.
  EXPECT_TRUE(tracker.ApplyDeferredStop([&] {
    ++stops;
    EXPECT_NE(tracker.Serial(), running);
    EXPECT_FALSE(tracker.StoppedDuringAccess());
  }));
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(tracker.StillRunning(running));
  EXPECT_TRUE(tracker.StoppedDuringAccess());
  // Even a serial taken after the Stop no longer runs, until the next Begin.
  EXPECT_FALSE(tracker.StillRunning(tracker.Serial()));
  // Applied once.
  EXPECT_FALSE(tracker.ApplyDeferredStop([&] { ++stops; }));
  EXPECT_EQ(stops, 1);
}

TEST(OperationTracker, NestedAccessesDeferTheStopToTheOutermostReturn) {
  OperationTracker tracker;
  const unsigned running = tracker.Begin();
  {
    const OperationTracker::AccessScope outer(tracker);
    {
      const OperationTracker::AccessScope inner(tracker);
      EXPECT_TRUE(tracker.RequestStop());
    }
    EXPECT_TRUE(tracker.AccessUnderWay());
    EXPECT_FALSE(tracker.ApplyDeferredStop([] { ADD_FAILURE(); }));
    EXPECT_TRUE(tracker.StillRunning(running));
    // Another Stop inside the outer access is deferred as well.
    EXPECT_TRUE(tracker.RequestStop());
  }
  EXPECT_FALSE(tracker.AccessUnderWay());
  EXPECT_TRUE(tracker.ApplyDeferredStop([] {}));
  EXPECT_FALSE(tracker.StillRunning(running));
  EXPECT_TRUE(tracker.StoppedDuringAccess());
}

TEST(OperationTracker, BeginStartsAFreshOperation) {
  OperationTracker tracker;
  const unsigned first = tracker.Begin();
  const unsigned second = tracker.Begin();
  EXPECT_NE(first, second);
  EXPECT_FALSE(tracker.StillRunning(first));
  EXPECT_TRUE(tracker.StillRunning(second));

  // A Stop during an access, applied: marked until the next Begin.
  {
    const OperationTracker::AccessScope access(tracker);
    tracker.RequestStop();
  }
  tracker.ApplyDeferredStop([] {});
  ASSERT_TRUE(tracker.StoppedDuringAccess());
  // A Stop outside an access keeps the mark.
  EXPECT_FALSE(tracker.RequestStop());
  EXPECT_TRUE(tracker.StoppedDuringAccess());

  const unsigned third = tracker.Begin();
  EXPECT_FALSE(tracker.StoppedDuringAccess());
  EXPECT_TRUE(tracker.StillRunning(third));
}

TEST(OperationTracker, BeginDropsAStopStillWaitingForItsAccess) {
  OperationTracker tracker;
  tracker.Begin();
  unsigned next = 0;
  {
    const OperationTracker::AccessScope access(tracker);
    EXPECT_TRUE(tracker.RequestStop());
    next = tracker.Begin();
  }
  EXPECT_FALSE(tracker.ApplyDeferredStop([] { ADD_FAILURE(); }));
  EXPECT_TRUE(tracker.StillRunning(next));
  EXPECT_FALSE(tracker.StoppedDuringAccess());
}

TEST(OperationTracker, NoOperationBeginsWhileOneIsBeingConfirmed) {
  OperationTracker tracker;
  EXPECT_TRUE(tracker.MayBegin());
  {
    const OperationTracker::StartingScope starting(tracker);
    EXPECT_FALSE(tracker.MayBegin());
  }
  EXPECT_TRUE(tracker.MayBegin());
}

}  // namespace
