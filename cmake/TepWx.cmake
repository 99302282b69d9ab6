# wxWidgets (GTK 3) for the program's windows, as one interface target whose
# headers are system headers, so that our warning flags are for our code.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base xrc adv html xml)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)

add_library(tep_wxwidgets INTERFACE)
target_include_directories(tep_wxwidgets SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tep_wxwidgets INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(tep_wxwidgets INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(tep_wxwidgets INTERFACE ${wxWidgets_LIBRARIES})
