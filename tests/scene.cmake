# The scene's tests: its arithmetic alone, and the font lists and the frames on a real Mesa context.
vz_test(test_scene_arithmetic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_arithmetic.cpp LIBS scene)
vz_test(test_scene_font SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_font.cpp
        LIBS scene PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
vz_test(test_scene_gl SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_gl.cpp LIBS scene PkgConfig::SDL2)
if(TARGET vornazava-assets)
  add_dependencies(test_scene_gl vornazava-assets)
endif()
