# Fullscreen openings of the whole demo seen on the X screen, with a window manager and without one.
# The library that logs each picture put on the screen, preloaded into the demo; never built with the sanitizers,
# whose runtime the script loads first where the demo has it.
add_library(vz-present-log MODULE ${CMAKE_CURRENT_SOURCE_DIR}/present_log.c)
set_target_properties(vz-present-log PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_options(vz-present-log PRIVATE -fno-sanitize=all)
target_link_options(vz-present-log PRIVATE -fno-sanitize=all)
target_link_libraries(vz-present-log PRIVATE PkgConfig::X11 Xext ${CMAKE_DL_LIBS})
vz_script_test(fullscreen_run_wm fullscreen_run.sh WM TIMEOUT 180)
vz_script_test(fullscreen_run_bare fullscreen_run.sh TIMEOUT 180)
