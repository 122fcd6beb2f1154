# The saver's own code sees the platform only through its public headers:
# no file outside platform/ includes the layer's internals (linux/, windows/,
# subset/), which would tie it to one target. Run with -DSOURCE_DIR=<tree>.
set(folders app anim capture dib saver res)
set(offenders)
foreach(folder ${folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<][^\">]*platform/(linux|windows|subset)/")
    foreach(line ${lines})
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
      list(APPEND offenders "${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "the saver's code includes the platform's internals:\n  ${listed}")
endif()
