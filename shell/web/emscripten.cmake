# SPDX-License-Identifier: MIT
# The WebAssembly build (emcmake cmake ..., see scripts/web): the browser
# edition, and the model and view tests, which run under node. Included by
# the top-level CMakeLists.txt in place of the native build.

set(ORBIT_WITH_QT OFF CACHE BOOL "" FORCE)
set(ORBIT_WITH_BENCH OFF CACHE BOOL "" FORCE)

# This emscripten's loader would fetch the .wasm file through node's fetch,
# which takes no file paths; without fetch it reads the file.
find_program(ORBIT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ORBIT_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_compat.h")
# Vector instructions and bulk memory operations, which every current browser
# has, fill and copy pixel rows several at a time. Each lane rounds as the
# scalar operation does, so the pictures stay the native ones.
add_compile_options(-msimd128 -mbulk-memory)
add_link_options(-sALLOW_MEMORY_GROWTH=1)

include(${PROJECT_SOURCE_DIR}/cmake/debian_header_libraries.cmake)

if(BUILD_TESTING)
  # GoogleTest from the sources Debian's libgtest-dev ships; its warnings are
  # not ours to fix.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()

add_subdirectory(model)
add_subdirectory(view)
add_subdirectory(resources)
add_subdirectory(shell)
if(BUILD_TESTING)
  add_subdirectory(tests)
endif()
