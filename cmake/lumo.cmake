# Helpers shared by every folder of the build.

# Warnings on and treated as errors for our own code.
function(lumo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# The tests' own code is optimised for debugging only: -O2 on GoogleTest's
# expansions takes twice as long to compile (UBSan's checks three times),
# and the time the tests take is the code under test's, which keeps the
# build type's optimisation.
function(lumo_test_code target)
  target_compile_options(${target} PRIVATE -Og)
endfunction()

# lumo_add_test(<name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>] [TIMEOUT <s>]
#               [COST <n>] [ONE_PROCESS])
# A GoogleTest executable whose cases CTest runs one by one. A high COST
# starts a long case first, so that the short ones fill the other cores
# beside it. ONE_PROCESS runs the whole program as one CTest test instead:
# its cases share one process, and so one private X server, and the program
# resets what they share between cases.
function(lumo_add_test name)
  cmake_parse_arguments(ARG "ONE_PROCESS" "TIMEOUT;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LUMO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  lumo_warnings(${name})
  lumo_test_code(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # One variable per property: gtest_discover_tests splits a value at its
  # semicolons, which would shift every property after it (LABELS included).
  set(properties TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1"
    ENVIRONMENT_MODIFICATION "UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1")
  if(ARG_COST)
    list(APPEND properties COST ${ARG_COST})
  endif()
  if(ARG_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    return()
  endif()
  # NO_PRETTY_VALUES: a case's name is its parameter's name alone, without
  # the printed value, which may hold a pointer and so change from build to
  # build (and CTest's record of each case's time with it).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_LIST ${name}_cases
    PROPERTIES ${properties})
  # The labels go on the cases once CTest has read their list, as one list
  # value; through PROPERTIES a second label would become a property name.
  if(ARG_LABELS)
    set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_script}
      "if(${name}_cases)\n  set_tests_properties(\${${name}_cases} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
  endif()
endfunction()

# lumo_add_bench(<name> SOURCES <files...> [LIBS <libs...>])
function(lumo_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  lumo_warnings(${name})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/lumo_resources.cmake)
