# SPDX-License-Identifier: MIT
# Read by cpack as it runs: the package's file dates come from the commit, so
# that two builds of one commit make the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_ORBIT_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_ORBIT_SOURCE_DATE_EPOCH})
endif()
