// The built test server and tool, and a fixture that registers the widget
// with the real veld-regsvr into a private registry folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/runtime.h"
#include "tests/support/test_support.h"
#include "tests/support/run_process.h"

namespace comtest {

inline std::filesystem::path WidgetLibrary() { return std::filesystem::canonical(TEP_TEST_WIDGET_LIBRARY); }
inline std::filesystem::path NoEntryLibrary() { return std::filesystem::canonical(TEP_NO_ENTRY_LIBRARY); }
using testsupport::ProcessResult;
using testsupport::RunRegsvr;

// Each test gets its own registry with the widget registered, and an
// initialised thread.
class RegisteredWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult result = RunRegsvr({WidgetLibrary().string()});
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override { CoUninitialize(); }

  testsupport::ScopedRegistryDir registry_;
};

}  // namespace comtest
