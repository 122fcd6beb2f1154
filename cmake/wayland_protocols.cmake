# Finds what a Wayland client of ours needs: libwayland-client, the scanner,
# and the protocol descriptions. The standard ones come from Debian's
# wayland-protocols; the wlr ones (layer shell, screencopy, virtual pointer)
# from the sources Debian ships for the Rust crate of the same name, whose
# folder carries the crate's version, so it is searched for.
#
# Sets LUMO_WAYLAND_FOUND, and defines
#   lumo_wayland_protocol(TARGET NAME)
# which generates the client header NAME-client-protocol.h and the glue code
# of the named description (for example xdg-shell, wlr-layer-shell-unstable-v1)
# into the build tree and adds them to TARGET, with libwayland-client.
# With no Wayland development files LUMO_WAYLAND_FOUND is OFF and nothing else
# is defined, so the build makes an X11-only program.
set(LUMO_WAYLAND_FOUND OFF)
if(WIN32)
  return()
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
  pkg_get_variable(lumo_wayland_protocols_dir wayland-protocols pkgdatadir)
endif()
find_program(WAYLAND_SCANNER wayland-scanner)
file(GLOB lumo_wlr_protocols_dirs
  /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
set(lumo_wlr_protocols_dir "")
if(lumo_wlr_protocols_dirs)
  list(SORT lumo_wlr_protocols_dirs COMPARE NATURAL ORDER DESCENDING)
  list(GET lumo_wlr_protocols_dirs 0 lumo_wlr_protocols_dir)
endif()
set(LUMO_WLR_PROTOCOLS_DIR "${lumo_wlr_protocols_dir}" CACHE PATH
  "Folder of the wlr protocol descriptions (wlr-layer-shell-unstable-v1.xml, ...)")

if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_SCANNER OR NOT lumo_wayland_protocols_dir
   OR NOT EXISTS "${LUMO_WLR_PROTOCOLS_DIR}/wlr-layer-shell-unstable-v1.xml")
  message(STATUS "Wayland: not found (client library, scanner or protocol descriptions missing); X11 only")
  return()
endif()
set(LUMO_WAYLAND_FOUND ON)
message(STATUS "Wayland: found (wlr protocols in ${LUMO_WLR_PROTOCOLS_DIR})")

# The path of a protocol description by its name.
function(lumo_wayland_protocol_xml name out)
  set(candidates
    "${LUMO_WLR_PROTOCOLS_DIR}/${name}.xml"
    "${lumo_wayland_protocols_dir}/stable/${name}/${name}.xml")
  string(REGEX REPLACE "-(unstable|staging)-v[0-9]+$" "" base "${name}")
  list(APPEND candidates
    "${lumo_wayland_protocols_dir}/unstable/${base}/${name}.xml"
    "${lumo_wayland_protocols_dir}/staging/${base}/${name}.xml")
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}")
      set(${out} "${candidate}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "Wayland protocol description ${name} not found")
endfunction()

function(lumo_wayland_protocol target name)
  # The layer shell's popups are xdg-shell's: its glue code needs that one's.
  if(name STREQUAL "wlr-layer-shell-unstable-v1")
    lumo_wayland_protocol(${target} xdg-shell)
  endif()
  lumo_wayland_protocol_xml(${name} xml)
  set(dir "${CMAKE_BINARY_DIR}/wayland-protocols")
  set(header "${dir}/${name}-client-protocol.h")
  set(code "${dir}/${name}-protocol.c")
  if(NOT TARGET lumo_wayland_protocol_${name})
    add_custom_command(OUTPUT "${header}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${WAYLAND_SCANNER} client-header "${xml}" "${header}"
      DEPENDS "${xml}" VERBATIM)
    add_custom_command(OUTPUT "${code}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
      COMMAND ${WAYLAND_SCANNER} private-code "${xml}" "${code}"
      DEPENDS "${xml}" VERBATIM)
    # One object library per description, however many targets use it.
    add_library(lumo_wayland_protocol_${name} OBJECT "${code}" "${header}")
    target_include_directories(lumo_wayland_protocol_${name} PUBLIC "${dir}")
    target_link_libraries(lumo_wayland_protocol_${name} PUBLIC PkgConfig::WAYLAND_CLIENT)
    set_target_properties(lumo_wayland_protocol_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_link_libraries(${target} PRIVATE lumo_wayland_protocol_${name})
endfunction()
