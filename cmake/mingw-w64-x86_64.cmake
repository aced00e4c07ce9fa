# SPDX-License-Identifier: MIT
# Cross-builds the Windows programs with Debian's mingw-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Programs built for the target run under Wine, through wine-run.sh beside this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORBIT_MINGW_PREFIX x86_64-w64-mingw32)
# The posix flavour: Google Test needs std::mutex, which the win32 flavour's
# library lacks. Linked statically, its threads add nothing a user installs.
set(CMAKE_C_COMPILER ${ORBIT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORBIT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORBIT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORBIT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the C and C++ runtimes inside, so a user needs nothing
# but the exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
