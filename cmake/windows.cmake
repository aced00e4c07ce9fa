# SPDX-License-Identifier: MIT
# What the Windows build takes in place of the packages it cannot find.
set(ORBIT_WITH_QT OFF CACHE BOOL "" FORCE)
set(ORBIT_WITH_BENCH OFF CACHE BOOL "" FORCE)

if(BUILD_TESTING)
  set(ORBIT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "Google Test sources (Debian's googletest)")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORBIT_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/debian_header_libraries.cmake)
find_path(ORBIT_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)

# Release programs are stripped, as users get them. The linker leaves the
# build time out of the header, so one commit always links the same bytes.
string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -s")
add_link_options(-Wl,--no-insert-timestamp)
# The icon goes into the exe through a resource script.
enable_language(RC)

# The Windows programs' pictures and reports are checked under Wine against
# orbit-snapshot built for the build machine; `scripts/windows test` passes the
# Linux build's. Without it those tests are left out.
set(ORBIT_REFERENCE_SNAPSHOT "" CACHE FILEPATH "orbit-snapshot built for the build machine")
