# The standard headers every precompiled header below holds.
set(QUERNEL_PCH_STANDARD
    <algorithm> <array> <chrono> <cstdint> <expected> <functional> <map> <memory> <optional>
    <set> <span> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# Options for every target with a precompiled header of its own: clang
# stamps the header's time into it and refuses it once the sources' times
# differ, as in a fresh clone served from ccache.
set(QUERNEL_PCH_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(QUERNEL_PCH_OPTIONS -Xclang -fno-pch-timestamp)
endif()

# quernel_test_precompiled_headers(<target> [<headers>...])
#
# Every test program parses GoogleTest, gmock, {fmt} and much of the
# standard library before its first line of its own: one precompiled
# header, built once per build folder, serves them all. A header that does
# not match a test's flags is skipped by the compiler (-Winvalid-pch warns).
# With QUERNEL_LIBRARY_PCH, a program given headers of its own (the
# component's TEST_PRECOMPILE) has a header of its own that holds them too.
function(quernel_test_precompiled_headers target)
  set(test_headers <gtest/gtest.h> <gmock/gmock.h> <fmt/format.h> ${QUERNEL_PCH_STANDARD})
  if(QUERNEL_LIBRARY_PCH AND ARGN)
    target_compile_options(${target} PRIVATE ${QUERNEL_PCH_OPTIONS})
    target_precompile_headers(${target} PRIVATE ${test_headers} ${ARGN})
    return()
  endif()
  if(NOT TARGET quernel_test_pch)
    add_library(quernel_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
    target_link_libraries(quernel_test_pch PRIVATE GTest::gtest GTest::gmock fmt::fmt)
    target_compile_features(quernel_test_pch PRIVATE cxx_std_23)
    target_compile_options(quernel_test_pch PRIVATE ${QUERNEL_WARNINGS} ${QUERNEL_TEST_OPTIONS} ${QUERNEL_PCH_OPTIONS})
    target_precompile_headers(quernel_test_pch PRIVATE ${test_headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM quernel_test_pch)
endfunction()

# quernel_library_precompiled_headers(<target> <headers>...)
#
# With QUERNEL_LIBRARY_PCH, a library's sources share one precompiled
# header: the standard library and {fmt}, which every one parses, and the
# headers given (of this component or the ones below it, which most of its
# sources include). It is off in the plain builds, so that there each source
# still compiles from its own includes alone.
function(quernel_library_precompiled_headers target)
  if(NOT QUERNEL_LIBRARY_PCH)
    return()
  endif()
  target_compile_options(${target} PRIVATE ${QUERNEL_PCH_OPTIONS})
  target_precompile_headers(${target} PRIVATE <fmt/format.h> ${QUERNEL_PCH_STANDARD} ${ARGN})
endfunction()

# quernel_component(<name> [DIR <folder>] [FLAT] [APART] [SLOW_TESTS <filter>] [DEPS <targets>...] [TEST_DEPS <targets>...]
#                   [PRECOMPILE <headers>...] [TEST_PRECOMPILE <headers>...])
#
# Builds a folder of libs/ as the static library quernel_<name> (alias
# quernel::<name>) from every .cpp below it that is not a test, and, when
# tests are on, one test executable <name>_tests from every *_test.cpp below
# it. The folder is the current one (libs/<name>), or DIR below it; FLAT
# takes only the files directly in the folder, for a folder whose subfolders
# are components of their own. SLOW_TESTS names (as a GoogleTest filter)
# tests that CTest runs as a test of their own where it runs one per
# program. A DIR that does not exist is skipped, so a
# component may be listed before its folder arrives.
#
# Helpers only tests use (<folder>/testing/*.cpp) make a library of their
# own, quernel_<name>_testing. Headers are included from the libs/ root, as
# in "doc/id.h", in the tree and once installed (include/quernel/doc/id.h:
# see cmake/install.cmake).
# Every component is listed in the global property QUERNEL_COMPONENTS, which
# the benchmarks and the fuzz targets read, and all but the APART ones in
# QUERNEL_SHIPPED_COMPONENTS, what the target quernel_libraries builds and
# the install rules install. APART keeps a layer out of the umbrella target
# of quernel_layers and out of the package (it is still built for the
# programs of this tree that link it, and held to the layer order): for
# code a host does not need, such as the runner's timing procedures.
# PRECOMPILE names headers most of the library's sources include, as
# <doc/document.h>, for its precompiled header when QUERNEL_LIBRARY_PCH is
# on (quernel_library_precompiled_headers); TEST_PRECOMPILE likewise for
# its test program (quernel_test_precompiled_headers).
function(quernel_component name)
  cmake_parse_arguments(ARG "FLAT;APART" "DIR;SLOW_TESTS" "DEPS;TEST_DEPS;PRECOMPILE;TEST_PRECOMPILE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(folder .)
  if(ARG_DIR)
    set(folder ${ARG_DIR})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
    if(NOT IS_DIRECTORY ${dir})
      return()
    endif()
  endif()
  if(ARG_FLAT)
    file(GLOB all_sources RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB headers RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.h)
  else()
    file(GLOB_RECURSE all_sources RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB_RECURSE headers RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.h)
  endif()
  # Paths relative to the folder, so that the folder's own place cannot
  # match; back to absolute paths once sorted out.
  set(testing_regex "^(.*/)?testing/")
  list(SORT all_sources)
  set(test_sources ${all_sources})
  list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")
  set(lib_sources ${all_sources})
  list(FILTER lib_sources EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER lib_sources EXCLUDE REGEX ${testing_regex})
  list(FILTER headers EXCLUDE REGEX ${testing_regex})
  list(SORT headers)
  list(TRANSFORM test_sources PREPEND ${dir}/)
  list(TRANSFORM lib_sources PREPEND ${dir}/)
  list(TRANSFORM headers PREPEND ${dir}/)

  set(target quernel_${name})
  if(lib_sources)
    add_library(${target} STATIC ${lib_sources})
    target_compile_options(${target} PRIVATE ${QUERNEL_WARNINGS})
    quernel_library_precompiled_headers(${target} ${ARG_PRECOMPILE})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  # The headers keep their place under libs/ once installed, and hosts
  # include them the same way.
  target_sources(${target} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/libs FILES ${headers})
  target_link_libraries(${target} ${scope} ${ARG_DEPS})
  target_compile_features(${target} ${scope} cxx_std_23)
  # Float results are pinned down to the bit in a host's build too: the
  # inline code of our headers compiles there.
  target_compile_options(${target} INTERFACE $<INSTALL_INTERFACE:-ffp-contract=off> $<INSTALL_INTERFACE:-fno-fast-math>)
  add_library(quernel::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY QUERNEL_COMPONENTS ${target})
  if(NOT ARG_APART)
    set_property(DIRECTORY APPEND PROPERTY QUERNEL_FOLDER_COMPONENTS ${target})
    set_property(GLOBAL APPEND PROPERTY QUERNEL_SHIPPED_COMPONENTS ${target})
  endif()
  set_property(DIRECTORY APPEND PROPERTY QUERNEL_FOLDERS ${folder})

  file(GLOB testing_sources CONFIGURE_DEPENDS ${dir}/testing/*.cpp)
  list(FILTER testing_sources EXCLUDE REGEX "_test\\.cpp$")
  if(testing_sources)
    add_library(${target}_testing STATIC ${testing_sources})
    target_link_libraries(${target}_testing PUBLIC ${target})
    target_compile_options(${target}_testing PRIVATE ${QUERNEL_WARNINGS})
    add_library(quernel::${name}_testing ALIAS ${target}_testing)
  endif()

  if(QUERNEL_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(testing_sources)
      target_link_libraries(${name}_tests PRIVATE ${target}_testing)
    endif()
    target_compile_options(${name}_tests PRIVATE ${QUERNEL_WARNINGS} ${QUERNEL_TEST_OPTIONS})
    quernel_test_precompiled_headers(${name}_tests ${ARG_TEST_PRECOMPILE})
    set_property(GLOBAL APPEND PROPERTY QUERNEL_TEST_PROGRAMS ${name}_tests)
    if(QUERNEL_CTEST_PER_PROGRAM)
      # One CTest test per program, running all of its tests in one
      # process: under the sanitizers starting a process costs more than
      # most tests do.
      # SLOW_TESTS (a GoogleTest filter) runs in a process of its own, so
      # that it runs beside the program's other tests rather than after them.
      if(ARG_SLOW_TESTS)
        add_test(NAME ${name}_tests COMMAND ${name}_tests --gtest_filter=-${ARG_SLOW_TESTS})
        add_test(NAME ${name}_slow_tests COMMAND ${name}_tests --gtest_filter=${ARG_SLOW_TESTS})
        set_tests_properties(${name}_slow_tests PROPERTIES ENVIRONMENT "QUERNEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
      else()
        add_test(NAME ${name}_tests COMMAND ${name}_tests)
      endif()
      set_tests_properties(${name}_tests PROPERTIES ENVIRONMENT "QUERNEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    else()
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                           PROPERTIES ENVIRONMENT "QUERNEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()
endfunction()

# quernel_layers(<name> [DEPS <targets>...])
#
# Closes a folder whose files and subfolders are components declared in
# layer order, bottom up: quernel_<name> (alias quernel::<name>) becomes the
# target that links them all, and DEPS besides. Every subfolder but testing/ must be one of
# the components, so that no folder is left out of the build; and, when
# tests are on, the test <name>_layers checks that no file includes a layer
# declared after its own.
function(quernel_layers name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_directory_property(parts QUERNEL_FOLDER_COMPONENTS)
  get_directory_property(folders QUERNEL_FOLDERS)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry} AND NOT entry STREQUAL "testing"
       AND NOT entry IN_LIST folders)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${entry} is not built: add its layer to "
                          "${CMAKE_CURRENT_LIST_FILE}, as in quernel_component(${name}_${entry} DIR ${entry} DEPS ...)")
    endif()
  endforeach()

  set(target quernel_${name})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${parts} ${ARG_DEPS})
  add_library(quernel::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY QUERNEL_COMPONENTS ${target})
  set_property(GLOBAL APPEND PROPERTY QUERNEL_SHIPPED_COMPONENTS ${target})

  if(QUERNEL_TESTS)
    add_test(NAME ${name}_layers
             COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR} -DPREFIX=${name} "-DLAYERS=${folders}"
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  endif()
endfunction()

# quernel_rooms(<component> DIR <folder> ROOMS <subfolders>...)
#
# The subfolders of one component's folder, its rooms, listed bottom up;
# the files at the folder itself and its testing/ helpers stand above them
# all. The rooms build as part of the component. Every subfolder but
# testing/ must be listed, and, when tests are on, the test
# <component>_rooms checks that no file includes a room above its own, so
# the includes between rooms run one way.
function(quernel_rooms name)
  cmake_parse_arguments(ARG "" "DIR" "ROOMS" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${root}/${entry} AND NOT entry STREQUAL "testing" AND NOT entry IN_LIST ARG_ROOMS)
      message(FATAL_ERROR "${root}/${entry} is no room of ${name}: add it, in its place bottom up, to the "
                          "quernel_rooms(${name} ...) of ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
  if(QUERNEL_TESTS)
    file(RELATIVE_PATH prefix ${PROJECT_SOURCE_DIR}/libs ${root})
    add_test(NAME ${name}_rooms
             COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DPREFIX=${prefix} "-DLAYERS=${ARG_ROOMS};."
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
  endif()
endfunction()
