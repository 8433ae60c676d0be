# The official BLAKE3 C implementation, compiled from the sources that the
# Debian package librust-blake3-dev ships (its version is in the folder name),
# as the object library quernel_blake3 that libs/doc compiles into itself.
file(GLOB blake3_dirs LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(SORT blake3_dirs)
list(LENGTH blake3_dirs blake3_count)
if(blake3_count EQUAL 0)
  message(FATAL_ERROR "BLAKE3 sources not found: install librust-blake3-dev (scripts/setup.sh)")
endif()
list(GET blake3_dirs -1 BLAKE3_DIR)

set(blake3_sources ${BLAKE3_DIR}/blake3.c ${BLAKE3_DIR}/blake3_dispatch.c ${BLAKE3_DIR}/blake3_portable.c)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  list(APPEND blake3_sources
    ${BLAKE3_DIR}/blake3_sse2_x86-64_unix.S
    ${BLAKE3_DIR}/blake3_sse41_x86-64_unix.S
    ${BLAKE3_DIR}/blake3_avx2_x86-64_unix.S
    ${BLAKE3_DIR}/blake3_avx512_x86-64_unix.S)
  add_library(quernel_blake3 OBJECT ${blake3_sources})
else()
  add_library(quernel_blake3 OBJECT ${blake3_sources})
  target_compile_definitions(quernel_blake3 PRIVATE BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512)
endif()
# Third-party code: no warnings of ours apply to it. Only doc/asset.cpp
# includes its header.
set_target_properties(quernel_blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
