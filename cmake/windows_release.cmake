# What the Windows build ships beside the program itself: the version
# resource and string table compiled into Lumo.scr, the text files of the
# release, the stripped installed copy, and the ZIP archive that
# `cpack -G ZIP` makes (Lumo-<version>-win32.zip or -win64.zip).
# Included by the top-level CMakeLists.txt after the lumo-saver target.
set(lumo_windows_dir ${PROJECT_SOURCE_DIR}/res/windows)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(lumo_windows_bits 64)
else()
  set(lumo_windows_bits 32)
endif()

# Version numbers for the four-part fixed version, missing parts as 0.
foreach(part minor patch tweak)
  string(TOUPPER ${part} upper)
  set(lumo_version_${part} "${PROJECT_VERSION_${upper}}")
  if(lumo_version_${part} STREQUAL "")
    set(lumo_version_${part} 0)
  endif()
endforeach()
# Who makes and owns the file, as its properties show them. The version
# block is in code page 932, so only printable ASCII, and no '"'.
set(LUMO_COMPANY_NAME "The Lumo authors" CACHE STRING "The version block's CompanyName")
set(LUMO_LEGAL_COPYRIGHT "Copyright (c) 2026 The Lumo authors" CACHE STRING "The version block's LegalCopyright")
foreach(text LUMO_COMPANY_NAME LUMO_LEGAL_COPYRIGHT)
  if(NOT "${${text}}" MATCHES "^[ !#-~]+$")
    message(FATAL_ERROR "${text} must be printable ASCII without '\"': ${${text}}")
  endif()
endforeach()
configure_file(${lumo_windows_dir}/version.rc.in ${CMAKE_BINARY_DIR}/lumo_version.rc @ONLY)
configure_file(${lumo_windows_dir}/lumo.manifest ${CMAKE_BINARY_DIR}/lumo.manifest @ONLY)
target_sources(lumo-saver PRIVATE ${CMAKE_BINARY_DIR}/lumo_version.rc)

# The release's texts, made for Windows programs: README.txt for Notepad,
# the font settings for Wine's regedit.
configure_file(${lumo_windows_dir}/README.txt.in ${CMAKE_BINARY_DIR}/README.unix.txt @ONLY)
set(lumo_text_tool ${PROJECT_SOURCE_DIR}/cmake/windows_text.sh)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/README.txt
  COMMAND sh ${lumo_text_tool} UTF-8 ${CMAKE_BINARY_DIR}/README.unix.txt ${CMAKE_BINARY_DIR}/README.txt
  DEPENDS ${CMAKE_BINARY_DIR}/README.unix.txt ${lumo_text_tool} VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wine-japanese-fonts.reg
  COMMAND sh ${lumo_text_tool} UTF-16LE ${lumo_windows_dir}/wine-japanese-fonts.reg
    ${CMAKE_BINARY_DIR}/wine-japanese-fonts.reg
  DEPENDS ${lumo_windows_dir}/wine-japanese-fonts.reg ${lumo_text_tool} VERBATIM)
add_custom_target(lumo_release_texts ALL
  DEPENDS ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/wine-japanese-fonts.reg)

# A Windows program installs into one folder, the one a user copies from.
install(TARGETS lumo-saver RUNTIME DESTINATION .)
# The build's copy keeps the static runtime's debug sections for debugging;
# the installed copy, the one that ships, is stripped.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/Lumo.scr\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/wine-japanese-fonts.reg
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Lumo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Lumo-${PROJECT_VERSION}-win${lumo_windows_bits})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lumo screen saver for Windows")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
