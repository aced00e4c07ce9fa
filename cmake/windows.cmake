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
# The manifest, the icon and the version go into the exes through resource
# scripts; giflib's encoder is C.
enable_language(RC)
enable_language(C)
add_subdirectory(${PROJECT_SOURCE_DIR}/third_party/giflib ${CMAKE_BINARY_DIR}/third_party/giflib)

# The Windows programs' pictures and reports are checked under Wine against
# orbit-snapshot built for the build machine; `scripts/windows test` passes the
# Linux build's. Without it those tests are left out.
set(ORBIT_REFERENCE_SNAPSHOT "" CACHE FILEPATH "orbit-snapshot built for the build machine")

# Both programs' icon, from the desktop icons tools/make_pictures.cpp drew:
# 32-bit images with alpha at the sizes Explorer, the taskbar and the Start
# menu ask for, the largest kept as PNG as Windows Vista and later read it.
find_program(ORBIT_ICOTOOL icotool REQUIRED)
set(ORBIT_WINDOWS_ICON ${CMAKE_BINARY_DIR}/orbit-simulator.ico)
set(orbit_icon_sizes 16 24 32 48 64)
list(TRANSFORM orbit_icon_sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/icons/\\1.png"
     OUTPUT_VARIABLE orbit_icon_images)
add_custom_command(
  OUTPUT ${ORBIT_WINDOWS_ICON}
  COMMAND ${ORBIT_ICOTOOL} --create --bit-depth=32 --output=${ORBIT_WINDOWS_ICON}
          ${orbit_icon_images} --raw=${PROJECT_SOURCE_DIR}/packaging/icons/256.png
  DEPENDS ${orbit_icon_images} ${PROJECT_SOURCE_DIR}/packaging/icons/256.png
  COMMENT "Making the Windows icon from the desktop icons"
  VERBATIM)
add_custom_target(orbit_windows_icon DEPENDS ${ORBIT_WINDOWS_ICON})

# Gives a Windows program its manifest, icon and version resource, the
# version being the project's. `description` is Explorer's "File description".
function(orbit_add_windows_resources target description)
  set(ORBIT_RC_NAME ${target})
  set(ORBIT_RC_FILE_NAME ${target}.exe)
  set(ORBIT_RC_DESCRIPTION ${description})
  set(ORBIT_RC_VERSION_DOTS ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(ORBIT_RC_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(ORBIT_RC_ICON ${ORBIT_WINDOWS_ICON})
  set(ORBIT_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(templates ${PROJECT_SOURCE_DIR}/shell/win32)
  configure_file(${templates}/program.manifest.in ${ORBIT_RC_MANIFEST} @ONLY)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${templates}/program_resources.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS
                              "${ORBIT_WINDOWS_ICON};${ORBIT_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} orbit_windows_icon)
endfunction()
