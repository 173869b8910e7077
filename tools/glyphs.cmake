# The glyph maker: the caption's font rendered by the Linux layer's glyph code into the header the web build draws
# its caption with.
include(${CMAKE_CURRENT_LIST_DIR}/shared/files.cmake)
add_executable(vornazava-glyphs ${CMAKE_CURRENT_LIST_DIR}/glyphs/main.cpp ${VZ_TOOL_FILE_SOURCES})
target_include_directories(vornazava-glyphs PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vornazava-glyphs PRIVATE platform_glyphs)
