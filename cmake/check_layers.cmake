# Checks that the files of a layered folder include no layer above their own.
#
#   cmake -DROOT=<folder> -DPREFIX=<include prefix> -DLAYERS=<folders, bottom up> -P check_layers.cmake
#
# LAYERS names the subfolders bottom up, "." for the files at ROOT itself
# and its testing/ helpers, in its place: first where the root is the
# bottom layer (the editor's core), last where it is the top (the widget's
# drawing over its rooms). An include "<PREFIX>/<folder>/..." belongs to
# that folder's layer, any other "<PREFIX>/..." to the root's. Prints the
# include graph among the layers; fails listing every upward include.

if(NOT ROOT OR NOT PREFIX OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -DPREFIX=<prefix> -DLAYERS=<folders> -P check_layers.cmake")
endif()

set(edges "")
set(faults "")
foreach(from IN LISTS LAYERS)
  list(FIND LAYERS ${from} from_rank)
  if(from STREQUAL ".")
    file(GLOB files ${ROOT}/*.h ${ROOT}/*.cpp)
    file(GLOB_RECURSE testing_files ${ROOT}/testing/*.h ${ROOT}/testing/*.cpp)
    list(APPEND files ${testing_files})
  else()
    file(GLOB_RECURSE files ${ROOT}/${from}/*.h ${ROOT}/${from}/*.cpp)
  endif()
  list(SORT files)
  foreach(path IN LISTS files)
    file(STRINGS ${path} includes REGEX "^#include \"${PREFIX}/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"${PREFIX}/([^\"]*)\".*$" "\\1" header "${line}")
      set(to ".")
      if(header MATCHES "^([^/]+)/")
        list(FIND LAYERS ${CMAKE_MATCH_1} rank)
        if(rank GREATER_EQUAL 0)
          set(to ${CMAKE_MATCH_1})
        endif()
      endif()
      list(FIND LAYERS ${to} to_rank)
      if(NOT to STREQUAL from)
        list(APPEND edges "${from} -> ${to}")
      endif()
      if(to_rank GREATER from_rank)
        file(RELATIVE_PATH shown ${ROOT} ${path})
        list(APPEND faults "${shown} (layer ${from}) includes ${PREFIX}/${header} (layer ${to}, above it)")
      endif()
    endforeach()
  endforeach()
endforeach()

set(graph "")
set(distinct ${edges})
list(REMOVE_DUPLICATES distinct)
list(SORT distinct)
foreach(edge IN LISTS distinct)
  set(count 0)
  foreach(other IN LISTS edges)
    if(other STREQUAL edge)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  string(APPEND graph "\n  ${edge}: ${count}")
endforeach()
message("layers, bottom up: ${LAYERS}\nincludes between layers:${graph}")
if(faults)
  list(JOIN faults "\n  " shown)
  message(FATAL_ERROR "includes that run upwards:\n  ${shown}")
endif()
