# The program that shows Mesa's faults with WGL-style font lists (docs/mesa-bitmap-lists.md), built so that it is
# known to compile; it is run by hand.
add_executable(mesa-bitmap-lists ${CMAKE_CURRENT_SOURCE_DIR}/windows/mesa_bitmap_lists.cpp)
target_link_libraries(mesa-bitmap-lists PRIVATE PkgConfig::SDL2 OpenGL::GL)
