# Warnings and sanitizers for the project's own targets.
add_library(tep_compile_options INTERFACE)
target_compile_options(tep_compile_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
  -Wformat=2 -Wimplicit-fallthrough)
if(TEP_WERROR)
  target_compile_options(tep_compile_options INTERFACE -Werror)
endif()
target_include_directories(tep_compile_options INTERFACE ${PROJECT_SOURCE_DIR})

if(TEP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tep_target(NAME): our warnings and the source root as include path.
function(tep_target name)
  target_link_libraries(${name} PRIVATE tep_compile_options)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The listed folders, each with its CMakeLists.txt; a listed folder without
# one is a mistake, not a folder to pass over.
function(tep_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
