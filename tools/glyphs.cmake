# The glyph maker: the caption's font rendered by the Linux layer's glyph code into the header the web build draws
# its caption with.
add_executable(vornazava-glyphs ${CMAKE_CURRENT_LIST_DIR}/glyphs/main.cpp ${CMAKE_CURRENT_LIST_DIR}/shared/part_file.cpp
               ${CMAKE_CURRENT_LIST_DIR}/shared/whole_file.cpp)
target_include_directories(vornazava-glyphs PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(vornazava-glyphs PRIVATE platform_glyphs)
