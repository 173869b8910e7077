# Tests of the demo shell: the window procedure, the display window, the main loop, and the whole program.
vz_test(test_window_proc SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_window_proc.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/fake_scene.cpp LIBS shell PkgConfig::SDL2)
vz_test(test_demo_window SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_demo_window.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/fake_scene.cpp LIBS shell PkgConfig::SDL2)
vz_test(test_main_loop SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_main_loop.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fake_scene.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/fixture_module.cpp LIBS shell PkgConfig::SDL2)
vz_script_test(demo_run_wm demo_run.sh WM)
vz_script_test(demo_run_bare demo_run.sh TIMEOUT 60)
vz_script_test(message_boxes message_boxes.sh WM)
vz_script_test(damaged_data damaged_data.sh WM TIMEOUT 240)
vz_script_test(display_lost display_lost.sh WM TIMEOUT 420)
# The window's icon: the installed one, else the build's picture of the tree's SVG.
vz_script_test(window_icon window_icon.sh WM TIMEOUT 90)
# Every box shows that icon too, with a window manager and without one.
vz_script_test(box_icon_wm box_icon.sh WM TIMEOUT 90)
vz_script_test(box_icon_bare box_icon.sh TIMEOUT 90)
# The command line: help, version, the start question answered beforehand, other words ignored.
vz_script_test(command_line command_line.sh WM TIMEOUT 240)
