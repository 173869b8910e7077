# The scene's tests: its arithmetic alone, the font lists and the frames on a real Mesa context, and the GL calls of
# the set-up and of whole frames against recorded traces.
vz_test(test_scene_arithmetic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_arithmetic.cpp LIBS scene)
vz_test(test_scene_font SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_font.cpp
        LIBS scene PkgConfig::SDL2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
vz_test(test_scene_gl SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_gl.cpp LIBS scene PkgConfig::SDL2)
if(TARGET vornazava-assets)
  add_dependencies(test_scene_gl vornazava-assets)
endif()
# The set-up's and some frames' GL calls against the traces kept in tests/traces/ (`make traces` records them again):
# every call named by a __wrap_ function or a TRACED_CALL line of the recorder is linked to it.
vz_test(test_scene_trace SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_scene_trace.cpp ${CMAKE_CURRENT_SOURCE_DIR}/gl_trace.cpp
        LIBS scene PkgConfig::SDL2 TIMEOUT 60)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/gl_trace.cpp VZ_TRACE_SOURCE)
string(REGEX MATCHALL "(__wrap_[A-Za-z0-9_]+[(\"]|TRACED_CALL\\(glu?[A-Z][A-Za-z0-9]*,)" VZ_TRACE_WRAPS "${VZ_TRACE_SOURCE}")
set(VZ_TRACED_CALLS "")
foreach(wrap ${VZ_TRACE_WRAPS})
  string(REGEX REPLACE "^(__wrap_|TRACED_CALL\\()([A-Za-z0-9_]+).$" "\\2" call "${wrap}")
  list(APPEND VZ_TRACED_CALLS ${call})
  target_link_options(test_scene_trace PRIVATE "LINKER:--wrap=${call}")
endforeach()
list(JOIN VZ_TRACED_CALLS " " VZ_TRACED_CALLS_TEXT)
target_compile_definitions(test_scene_trace PRIVATE VZ_TRACED_CALLS="${VZ_TRACED_CALLS_TEXT}"
                           VZ_SCENE_ARCHIVES="'$<TARGET_FILE:scene>' '$<TARGET_FILE:textures>'")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gl_trace.cpp)
if(TARGET vornazava-assets)
  add_dependencies(test_scene_trace vornazava-assets)
endif()
