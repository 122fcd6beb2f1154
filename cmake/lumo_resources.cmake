# lumo_resource_library(<target> <script.rc> [DEPENDS <files...>])
# A link library that carries the resources of one resource script.
#  Windows: the script is compiled into the executable by the resource
#    compiler, so the program finds its resources through the real API.
#  Linux: the script is compiled by mingw-w64's windres into a .res blob,
#    which becomes a byte array that hands itself to the resource reader of
#    platform/linux when the program starts. Nothing is read from disk at
#    run time.
# The library's objects are linked into every executable that links it,
# directly or through an interface library, since nothing refers to them by
# name.
set(lumo_embed_script ${CMAKE_CURRENT_LIST_DIR}/embed_resource_blob.cmake)

function(lumo_resource_library target script)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  get_filename_component(script "${script}" ABSOLUTE)
  get_filename_component(script_dir "${script}" DIRECTORY)

  if(WIN32)
    add_library(${target}_objects OBJECT ${script})
    target_include_directories(${target}_objects PRIVATE ${script_dir})
    set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${ARG_DEPENDS}")
  else()
    find_program(LUMO_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres REQUIRED)
    set(blob ${CMAKE_CURRENT_BINARY_DIR}/${target}.res)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_blob.cpp)
    add_custom_command(OUTPUT ${blob}
      COMMAND ${LUMO_WINDRES} -I ${script_dir} -O res -o ${blob} ${script}
      DEPENDS ${script} ${ARG_DEPENDS}
      WORKING_DIRECTORY ${script_dir}
      COMMENT "Compiling resource script ${script}"
      VERBATIM)
    add_custom_command(OUTPUT ${source}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${blob} -DOUTPUT=${source} -P ${lumo_embed_script}
      DEPENDS ${blob} ${lumo_embed_script}
      VERBATIM)
    add_library(${target}_objects OBJECT ${source})
    target_include_directories(${target}_objects PRIVATE ${PROJECT_SOURCE_DIR})
  endif()

  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE lumo_platform $<TARGET_OBJECTS:${target}_objects>)
  add_dependencies(${target} ${target}_objects)
endfunction()
