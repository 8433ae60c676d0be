# Embeds files as byte arrays in generated C++ sources.
#
# quernel_embed(<target> NAMESPACE <ns> HEADER <include> FILES <symbol>=<path>...)
#   For each pair, generates <build>/embedded/<symbol>.cpp at build time that
#   defines `constinit const std::span<const std::uint8_t> <ns>::<symbol>`
#   over the file's bytes, and adds it to <target>. <include> is the target's
#   header that declares the symbols `extern`, so that they link by name.
#
# The same file runs in script mode (cmake -P) to write one source:
#   -DEMBED_INPUT=<file> -DEMBED_OUTPUT=<cpp> -DEMBED_SYMBOL=<name>
#   -DEMBED_NAMESPACE=<ns> -DEMBED_HEADER=<include>

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  # Sixteen bytes per line keeps the generated file readable in a debugger.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n" bytes "${bytes}")
  if(byte_count EQUAL 0)
    set(bytes "0")  # a zero-length array is not C++; the span stays empty
  endif()
  file(WRITE "${EMBED_OUTPUT}.tmp"
"// Generated from ${EMBED_INPUT} by cmake/embed.cmake; do not edit.
#include \"${EMBED_HEADER}\"

#include <cstdint>
#include <span>

namespace ${EMBED_NAMESPACE} {
namespace {
alignas(8) const std::uint8_t bytes[] = {
${bytes}
};
}  // namespace
constinit const std::span<const std::uint8_t> ${EMBED_SYMBOL}{bytes, ${byte_count}};
}  // namespace ${EMBED_NAMESPACE}
")
  file(RENAME "${EMBED_OUTPUT}.tmp" "${EMBED_OUTPUT}")
  return()
endif()

set(QUERNEL_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(quernel_embed target)
  cmake_parse_arguments(ARG "" "NAMESPACE;HEADER" "FILES" ${ARGN})
  foreach(pair IN LISTS ARG_FILES)
    string(REGEX MATCH "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$" ok "${pair}")
    if(NOT ok)
      message(FATAL_ERROR "quernel_embed: expected <symbol>=<path>, got ${pair}")
    endif()
    set(symbol ${CMAKE_MATCH_1})
    set(input ${CMAKE_MATCH_2})
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DEMBED_INPUT=${input} -DEMBED_OUTPUT=${output}
              -DEMBED_SYMBOL=${symbol} -DEMBED_NAMESPACE=${ARG_NAMESPACE}
              -DEMBED_HEADER=${ARG_HEADER}
              -P ${QUERNEL_EMBED_SCRIPT}
      DEPENDS ${input} ${QUERNEL_EMBED_SCRIPT}
      COMMENT "Embedding ${input}"
      VERBATIM)
    target_sources(${target} PRIVATE ${output})
  endforeach()
endfunction()
