# SPDX-License-Identifier: MIT
# The header-only libraries come from Debian's /usr/include, which a cross
# build cannot search as a whole without mixing the host's C library into it:
# each library's folder is linked into a folder of the build's own.
set(orbit_debian_headers "${CMAKE_BINARY_DIR}/debian_headers")
file(MAKE_DIRECTORY "${orbit_debian_headers}")
foreach(library fmt fast_float)
  file(CREATE_LINK "/usr/include/${library}" "${orbit_debian_headers}/${library}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${orbit_debian_headers}")
