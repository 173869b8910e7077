# The scene's tests: its arithmetic alone, the font lists and the frames on a real Mesa context, and whole frames
# recorded in feedback mode.
vz_test(test_scene_arithmetic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_arithmetic.cpp LIBS scene)
vz_test(test_scene_font SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_font.cpp
        LIBS scene PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
vz_test(test_scene_gl SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_gl.cpp LIBS scene PkgConfig::SDL2)
if(TARGET vornazava-assets)
  add_dependencies(test_scene_gl vornazava-assets)
endif()
vz_test(test_scene_frames SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_frames.cpp LIBS scene PkgConfig::SDL2)
