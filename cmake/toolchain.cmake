# Compiler flags, faster-build tools and sanitizers shared by every target.

find_program(QUERNEL_CCACHE ccache)
if(QUERNEL_CCACHE)
  # The test programs share a precompiled header (cmake/quernel.cmake):
  # ccache caches such compiles only with these sloppiness settings.
  set(quernel_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QUERNEL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${quernel_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${quernel_launcher})
endif()

find_program(QUERNEL_MOLD mold)
if(QUERNEL_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Float results are pinned down to the bit: no contraction into fused
# multiply-adds and no fast-math reassociation.
add_compile_options(-ffp-contract=off -fno-fast-math)

set(QUERNEL_WARNINGS -Wall -Wextra -Wshadow)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # libstdc++ 12 hides <expected> unless the compiler claims C++20 concepts
  # in full; clang 16 implements what it needs but reports an older value.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-macro-redefined>
                      $<$<COMPILE_LANGUAGE:CXX>:-D__cpp_concepts=202002L>)
endif()

# Flags for the test programs' own objects (and their precompiled header)
# after the build's: the sanitize preset compiles them unoptimised and
# without libFuzzer's coverage hooks, which only the libraries and the fuzz
# targets need. The tests spend their time in the libraries, which keep the
# build's flags, and half of a cold build's compiling is the tests' own.
set(QUERNEL_TEST_FLAGS "" CACHE STRING "Compiler flags for the test programs' own objects, after the build's")
separate_arguments(QUERNEL_TEST_OPTIONS UNIX_COMMAND "${QUERNEL_TEST_FLAGS}")

set(QUERNEL_SANITIZE "" CACHE STRING "Sanitizers to build with, for example address,undefined")
if(QUERNEL_SANITIZE)
  add_compile_options(-fsanitize=${QUERNEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUERNEL_SANITIZE})
endif()
