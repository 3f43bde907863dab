# The functions that make the project's own targets: its warnings, its
# libraries and its test programs.

# tarilon_warnings(target): the warnings of the project's own code.
function(tarilon_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(TARILON_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(TARILON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tarilon_library(target source...): a static library of one folder of src;
# its headers are included as "folder/name.h".
function(tarilon_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  tarilon_warnings(${target})
endfunction()

# tarilon_test(target SOURCES source... LIBS library... [RESOURCE_LOCK name]):
# a GoogleTest program, its tests registered with ctest one by one; with
# RESOURCE_LOCK no two tests holding that name run at once.
function(tarilon_test target)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  tarilon_warnings(${target})
  # Under an emulator the first listing of the cases also makes Wine's prefix.
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 300
    PROPERTIES ${properties})
endfunction()
