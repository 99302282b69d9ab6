# tep_add_test(NAME SOURCES files... LIBS targets... [ENV k=v...])
# One GoogleTest program; each test case becomes a CTest test. Every test runs
# with its own registry folder so that no test ever touches the user's.
function(tep_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tep_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tep_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "TEP_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry/${name};${ARG_ENV}")
endfunction()

# tep_add_gui_test(NAME SOURCES files... LIBS targets... [ENV k=v...] [NO_MAIN] [TIMEOUT seconds])
# A GoogleTest program of windows, run with the wx application of
# tests/gui on the X display in $DISPLAY (scripts/test provides one through
# xvfb-run). Listing its tests needs no display. NO_MAIN: the sources have
# their own main() (to give guitest::GuiEnvironment an application class).
# TIMEOUT: for tests that ride the program's timers for long (120 s else).
function(tep_add_gui_test name)
  cmake_parse_arguments(ARG "NO_MAIN" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tep_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tep_gui_testsupport GTest::gtest GTest::gmock)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE tep_gui_test_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT}
      LABELS gui
      ENVIRONMENT "TEP_REGISTRY_DIR=${CMAKE_BINARY_DIR}/test-registry/${name};${ARG_ENV}")
endfunction()
