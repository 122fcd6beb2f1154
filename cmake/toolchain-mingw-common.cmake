# The part of the mingw-w64 cross builds that both processors share; the
# toolchain files set CMAKE_SYSTEM_PROCESSOR and lumo_mingw_prefix first.
# The win32 thread model is used: the program has one thread, and the posix
# model's winpthreads would import GetTickCount64, which Windows XP lacks.
# The C and C++ runtimes are linked statically, so Lumo.scr needs only the
# DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${lumo_mingw_prefix}-gcc-win32)
set(CMAKE_CXX_COMPILER ${lumo_mingw_prefix}-g++-win32)
set(CMAKE_RC_COMPILER ${lumo_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${lumo_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
