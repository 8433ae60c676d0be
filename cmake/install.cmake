# What `cmake --install` puts in place for a host:
#
#   lib/libquernel_<name>.a           every component (the global property
#                                     QUERNEL_COMPONENTS); the BLAKE3 code
#                                     is inside libquernel_doc.a
#   include/quernel/<name>/...        their headers, laid out as under libs/
#   lib/cmake/quernel/                quernelConfig.cmake and the targets
#
# A host writes find_package(quernel) and links quernel::editor (or any
# quernel::<name>); it includes headers as the libraries do, "doc/id.h".
# The named procedures are apart: quernel::editor_procedures.
# tests/consumer is such a host, built by ./test.sh against an install.
# The procedures (quernel_editor_procedures) are not installed: only the
# runner of this tree links them.
#
# The install needs the target quernel_libraries built. Where any library
# is missing (./run.sh builds only the runner and what it links), it stops
# before it writes anything, naming the missing files and the command that
# builds them, so that no prefix is left half filled.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUERNEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quernel)
get_property(quernel_components GLOBAL PROPERTY QUERNEL_SHIPPED_COMPONENTS)

set(QUERNEL_INSTALL_CHECK [[
set(missing "")
foreach(archive IN LISTS quernel_archives)
  if(NOT EXISTS "${archive}")
    get_filename_component(name "${archive}" NAME)
    list(APPEND missing "${name}")
  endif()
endforeach()
if(missing)
  list(JOIN missing " " missing)
  message(FATAL_ERROR "quernel: nothing installed: ${quernel_build_dir} has not built ${missing}. "
                      "Build what the install ships, then install again:\n"
                      "  cmake --build ${quernel_build_dir} --target quernel_libraries")
endif()
]])
set(quernel_archives "")
foreach(target IN LISTS quernel_components)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    list(APPEND quernel_archives "$<TARGET_FILE:${target}>")
  endif()
endforeach()
# The first install rule: cmake --install runs the rules in order.
install(CODE "set(quernel_archives \"${quernel_archives}\")
set(quernel_build_dir \"${PROJECT_BINARY_DIR}\")
${QUERNEL_INSTALL_CHECK}")

install(TARGETS ${quernel_components} EXPORT quernelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quernel)
install(EXPORT quernelTargets NAMESPACE quernel:: DESTINATION ${QUERNEL_CMAKE_DIR})

# The packages the components link, found again for the host: a target
# prefix and the arguments of find_dependency.
set(quernel_packages "fmt::=fmt" "harfbuzz::=harfbuzz CONFIG" "Boost::=Boost 1.74")
set(QUERNEL_FIND_DEPENDENCIES "")
foreach(package IN LISTS quernel_packages)
  string(REPLACE "=" ";" package "${package}")
  list(GET package 0 prefix)
  list(GET package 1 arguments)
  foreach(target IN LISTS quernel_components)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    list(FILTER links INCLUDE REGEX "^${prefix}")
    if(links)
      string(APPEND QUERNEL_FIND_DEPENDENCIES "find_dependency(${arguments})\n")
      break()
    endif()
  endforeach()
endforeach()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/quernelConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quernelConfig.cmake
                              INSTALL_DESTINATION ${QUERNEL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quernelConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quernelConfig.cmake ${PROJECT_BINARY_DIR}/quernelConfigVersion.cmake
        DESTINATION ${QUERNEL_CMAKE_DIR})
