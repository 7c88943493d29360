# Cross build for 64-bit Windows with MinGW-w64 (the posix-threads compilers of Debian's
# g++-mingw-w64-x86-64-posix). Programs are linked statically, so they run without the
# compiler's DLLs beside them; when Wine is installed, ctest and test discovery run them with it.
#
#   cmake -S . -B build-windows/x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZENTORRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZENTORRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTORRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZENTORRA_MINGW_TRIPLE}-windres)

# Libraries and packages only from the target's tree and from roots the caller adds (such as a
# GoogleTest built with this file); programs that run during the build come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ZENTORRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZENTORRA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZENTORRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENTORRA_WINE})
endif()
