# Fails when a host's source includes a header outside what the hosts may
# see: their own, common's, the seam's, the native layer's and the PC's codes
# (PC_CODES_HEADERS, the pc_codes library's headers). The machine, DOS, the
# text console and the layers above the PC stay out of reach, so that a host
# reads and feeds the PC only through the seam.
#   cmake -DHOSTS_DIR=... -DPC_CODES_HEADERS=a.h;b.h -P host_includes.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources "${HOSTS_DIR}/*.h" "${HOSTS_DIR}/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]*" folder "${header}")
    get_filename_component(name "${header}" NAME)
    if(folder MATCHES "^(common|hosts|seam|native)$")
      continue()
    endif()
    if(folder STREQUAL "pc" AND name IN_LIST PC_CODES_HEADERS)
      continue()
    endif()
    file(RELATIVE_PATH shown "${HOSTS_DIR}" "${source}")
    string(APPEND problems "  ${shown}: ${header}\n")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Hosts reach past the seam:\n${problems}")
endif()
