# The logging build of the demo on Linux, whose message order the Windows tests compare with Wine's.
include(${CMAKE_CURRENT_SOURCE_DIR}/windows/logging_build.cmake)
