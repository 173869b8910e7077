# The layer's window events in the order Windows gives them (the close button, minimising, restoring).
vz_test(test_window_events SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_window_events.cpp LIBS platform PkgConfig::SDL2)
