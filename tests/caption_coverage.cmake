# The caption's coverage probe on Linux, whose glyphs the Windows tests compare with Wine's.
include(${CMAKE_CURRENT_SOURCE_DIR}/windows/coverage_build.cmake)
