# Checks that installing a build folder whose libraries are not built stops
# before it writes anything: a fresh folder is configured as
# docs/host-guide.md configures one, nothing built, and installed into a
# prefix that must not come to exist.
#
#   cmake -DSOURCE=<checkout> -DWORK=<scratch folder> [-DCXX=<compiler>] -P install_refuses_unbuilt.cmake

if(NOT SOURCE OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<checkout> -DWORK=<scratch folder> -P install_refuses_unbuilt.cmake")
endif()
file(REMOVE_RECURSE "${WORK}")
set(compiler "")
if(CXX)
  set(compiler "-DCMAKE_CXX_COMPILER=${CXX}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/build" -G Ninja ${compiler}
                        -DCMAKE_BUILD_TYPE=Release -DQUERNEL_TESTS=OFF -DQUERNEL_BENCH=OFF
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "configuring ${WORK}/build failed (${code}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install "${WORK}/build" --prefix "${WORK}/prefix"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(code EQUAL 0)
  message(FATAL_ERROR "installing a build folder with nothing built succeeded:\n${out}")
endif()
if(EXISTS "${WORK}/prefix")
  file(GLOB_RECURSE written RELATIVE "${WORK}/prefix" "${WORK}/prefix/*")
  message(FATAL_ERROR "the refused install wrote into its prefix: ${written}\n${out}")
endif()
if(NOT out MATCHES "libquernel_editor_import\\.a" OR NOT out MATCHES "--target quernel_libraries")
  message(FATAL_ERROR "the refusal names neither what is missing nor how to build it:\n${out}")
endif()
message("refused as it should:\n${out}")
file(REMOVE_RECURSE "${WORK}")
