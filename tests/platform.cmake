# Tests of the Win32 subset over SDL2; its windows minimised and restored under a window manager.
vz_test(test_platform SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_platform.cpp LIBS platform PkgConfig::SDL2)
vz_test(test_frame_pacing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_frame_pacing.cpp LIBS platform PkgConfig::SDL2
        TIMEOUT 60)
vz_test(test_window_states SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_window_states.cpp LIBS platform PkgConfig::SDL2
        PkgConfig::X11 WM)
# The buffer swap of fullscreen display without a window manager, on a screen wider than 4:3 and on one taller.
vz_test(test_present SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_present.cpp LIBS platform PkgConfig::SDL2 PkgConfig::X11
        SIZE 1280x720)
vz_test(test_present_tall SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_present.cpp LIBS platform PkgConfig::SDL2
        PkgConfig::X11 SIZE 1280x1024)
