# SPDX-License-Identifier: MIT
# A distribution builds with its own flags: with ORBIT_DISTRIBUTION_FLAGS the
# compiler and linker flags come from dpkg-buildflags, as debian/rules would
# take them, with every hardening feature on (bindnow included). The orbit's
# own -ffp-contract=off still follows them, so they cannot change a pixel.
option(ORBIT_DISTRIBUTION_FLAGS "Take the compiler and linker flags from dpkg-buildflags" OFF)

if(ORBIT_DISTRIBUTION_FLAGS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
      set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
    endif()
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE orbit_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(APPEND CMAKE_CXX_FLAGS " ${orbit_CPPFLAGS} ${orbit_CXXFLAGS}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${orbit_LDFLAGS}")
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${orbit_LDFLAGS}")
  else()
    message(STATUS "dpkg-buildflags not found: the compiler's default flags are used")
  endif()
endif()
