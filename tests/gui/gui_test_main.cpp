// main() of the GUI test programs: GoogleTest with the wx application.
#include <gtest/gtest.h>

#include "tests/gui/gui_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new guitest::GuiEnvironment);
  return RUN_ALL_TESTS();
}
