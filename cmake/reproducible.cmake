# SPDX-License-Identifier: MIT
# The same commit builds the same bytes wherever it is checked out and
# whenever it is built: paths inside the programs are relative to the source
# and build folders, and every time stamp that a tool writes (the package's
# files, the manual pages, the Windows programs) is SOURCE_DATE_EPOCH. When the
# caller has not set it, it is the last commit's date, or the date of the
# release in the changelog where there is no git history.
# A Debug build keeps its full paths, for the debugger.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ORBIT_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE ORBIT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
  if(NOT ORBIT_SOURCE_DATE_EPOCH)
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in orbit_signature REGEX "^ -- ")
    string(REGEX MATCH "[A-Z][a-z][a-z], [0-9]+ [A-Z][a-z][a-z] [0-9]+ [0-9:]+ [+-][0-9]+"
                 orbit_release_date "${orbit_signature}")
    execute_process(COMMAND date -u -d "${orbit_release_date}" +%s
                    OUTPUT_VARIABLE ORBIT_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
