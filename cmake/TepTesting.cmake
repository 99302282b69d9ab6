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
