# Warning, sanitizer and strict-string settings shared by every target of the project.
function(glyfana_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Werror)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                               QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
  if(GLYFANA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(GLYFANA_FUZZ)
    # Coverage instrumentation for the code the fuzz targets reach, with the sanitizers they run.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One static library per source folder: every .cpp in the folder, public headers by folder.
function(glyfana_folder_library target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    add_library(${target} INTERFACE)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  glyfana_target_defaults(${target})
endfunction()

# One GoogleTest program per test folder, registered with CTest. The shared test main fixes the
# environment the tests run in (headless, the C.UTF-8 locale whose interface language is Japanese,
# a home folder of the process's own) whatever the developer's: a variable list given to
# gtest_discover_tests would reach the discovered tests cut after its first entry.
function(glyfana_folder_tests target)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_WIDGETS)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/widgets_test_main.cpp)
  else()
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
  endif()
  list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/test_environment.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  glyfana_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Qt6::Test)
  target_compile_definitions(${target} PRIVATE
    GLYFANA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
