# The frame capture: draws the demo's frames off-screen and writes PNG files and an MP4 video with the tune; on
# Windows through the real WGL with a static libopenmpt and stb's header-only PNG writer. What differs by system is in
# capture/linux/ and capture/windows/, each file named as its counterpart is.
include(${CMAKE_CURRENT_LIST_DIR}/shared/files.cmake)
set(VZ_CAPTURE_SOURCES main.cpp options.cpp frame_list.cpp capture_context.cpp png_frame.cpp tune_audio.cpp
    encoder_arguments.cpp mp4_layout.cpp progress.cpp png_workers.cpp frame_pixels.cpp)
if(WIN32)
  list(APPEND VZ_CAPTURE_SOURCES windows/video_encoder.cpp windows/windows_error.cpp windows/temp_folder.cpp
       windows/capture_system.cpp windows/core_count.cpp windows/renderer_threads.cpp stb_write.cpp)
else()
  list(APPEND VZ_CAPTURE_SOURCES linux/video_encoder.cpp linux/capture_system.cpp linux/core_count.cpp
       linux/renderer_threads.cpp)
endif()
list(TRANSFORM VZ_CAPTURE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/capture/)
add_executable(vornazava-capture ${VZ_CAPTURE_SOURCES} ${VZ_TOOL_FILE_SOURCES})
target_include_directories(vornazava-capture PRIVATE ${CMAKE_SOURCE_DIR})
if(WIN32)
  # only stb's own folder, so that nothing else of the Linux headers reaches the cross build
  find_path(VZ_STB_INCLUDE stb_image_write.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(vornazava-capture SYSTEM PRIVATE ${VZ_STB_INCLUDE})
  target_link_libraries(vornazava-capture PRIVATE shell data_files openmpt_windows)
else()
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(vornazava-capture PRIVATE shell data_files PkgConfig::SDL2 PkgConfig::OPENMPT PkgConfig::STB)
endif()
# An installed capture reads the installed data when no --data is given.
set(VZ_INSTALLED_DATA_DIR "" CACHE PATH "The data folder an installed capture reads by default (empty: the working directory)")
target_compile_definitions(vornazava-capture PRIVATE VZ_VERSION="${PROJECT_VERSION}"
                           VZ_INSTALLED_DATA_DIR="${VZ_INSTALLED_DATA_DIR}")
# The PNG files are encoded on POSIX threads (winpthreads on Windows).
find_package(Threads REQUIRED)
target_link_libraries(vornazava-capture PRIVATE Threads::Threads)
