# The frame capture: draws the demo's frames off-screen and writes PNG files and an MP4 video with the tune.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_executable(vornazava-capture
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/options.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/frame_list.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/capture_context.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/png_frame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/tune_audio.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/video_encoder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/mp4_layout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/shared/whole_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/capture/progress.cpp)
target_link_libraries(vornazava-capture PRIVATE shell PkgConfig::SDL2 PkgConfig::OPENMPT PkgConfig::STB)
target_include_directories(vornazava-capture PRIVATE ${CMAKE_SOURCE_DIR})
# An installed capture reads the installed data when no --data is given.
set(VZ_INSTALLED_DATA_DIR "" CACHE PATH "The data folder an installed capture reads by default (empty: the working directory)")
target_compile_definitions(vornazava-capture PRIVATE VZ_VERSION="${PROJECT_VERSION}"
                           VZ_INSTALLED_DATA_DIR="${VZ_INSTALLED_DATA_DIR}")
