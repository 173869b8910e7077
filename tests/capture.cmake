# Tests of the frame capture: its command line, its frames against the demo's own window, the video, its errors;
# and the installation with its desktop entry.
vz_test(test_capture_options SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_capture_options.cpp
        ${CMAKE_SOURCE_DIR}/tools/capture/frame_list.cpp ${CMAKE_SOURCE_DIR}/tools/capture/options.cpp)
target_include_directories(test_capture_options PRIVATE ${CMAKE_SOURCE_DIR})
vz_test(test_mp4_layout SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_mp4_layout.cpp
        ${CMAKE_SOURCE_DIR}/tools/capture/mp4_layout.cpp)
target_include_directories(test_mp4_layout PRIVATE ${CMAKE_SOURCE_DIR})
vz_test(test_capture_progress SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_capture_progress.cpp
        ${CMAKE_SOURCE_DIR}/tools/capture/progress.cpp)
target_include_directories(test_capture_progress PRIVATE ${CMAKE_SOURCE_DIR})

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
vz_test(test_capture SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_capture.cpp ${CMAKE_SOURCE_DIR}/tools/capture/tune_audio.cpp
        ${CMAKE_SOURCE_DIR}/tools/capture/frame_list.cpp
        LIBS shell PkgConfig::STB PkgConfig::SDL2 PkgConfig::OPENMPT TIMEOUT 240)
target_include_directories(test_capture PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(test_capture vornazava-capture vornazava-assets)

vz_script_test(install_entry install.sh WM TIMEOUT 60)
vz_script_test(make_run_headless make_video.sh)
