# coverage_build.cmake -- vornazava-caption-coverage: the caption's glyph coverage in the capture's own context, built
# the same way for Linux and for Windows so that the two systems' font lists can be compared.
set(VZ_COVERAGE_SOURCES ${CMAKE_SOURCE_DIR}/tests/windows/caption_coverage.cpp
    ${CMAKE_SOURCE_DIR}/tools/capture/capture_context.cpp ${CMAKE_SOURCE_DIR}/tools/capture/frame_pixels.cpp)
if(WIN32)
  add_executable(vornazava-caption-coverage ${VZ_COVERAGE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/capture/windows/windows_error.cpp
                 ${CMAKE_SOURCE_DIR}/tools/capture/windows/capture_system.cpp)
  target_link_libraries(vornazava-caption-coverage PRIVATE shell)
else()
  add_executable(vornazava-caption-coverage ${VZ_COVERAGE_SOURCES}
                 ${CMAKE_SOURCE_DIR}/tools/capture/linux/capture_system.cpp)
  target_link_libraries(vornazava-caption-coverage PRIVATE shell PkgConfig::SDL2)
endif()
target_include_directories(vornazava-caption-coverage PRIVATE ${CMAKE_SOURCE_DIR})
