# web.cmake -- the web build: the program's folders against platform/web, linked with emscripten into a page
# (index.html, vornazava.js, vornazava.wasm and the packed data vornazava.data) at the top of the build folder's
# parent, build-web/.
set(VZ_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/.. CACHE PATH "Where the page's files go")
# The native build whose tools make the data and the caption's glyphs (make web builds them first).
set(VZ_LINUX_BUILD "" CACHE PATH "The Linux build folder holding vornazava-assets and vornazava-glyphs")
foreach(tool vornazava-assets vornazava-glyphs)
  if(NOT EXISTS ${VZ_LINUX_BUILD}/${tool})
    message(FATAL_ERROR "No ${tool} in '${VZ_LINUX_BUILD}': make web builds it first")
  endif()
endforeach()

add_subdirectory(data)
add_subdirectory(platform)
add_subdirectory(textures)
add_subdirectory(scene)
add_subdirectory(shell)

# The list of the functions that may yield (platform/web names them), as ASYNCIFY reads it.
get_property(VZ_WEB_YIELDING_FUNCTIONS GLOBAL PROPERTY VZ_WEB_YIELDING_FUNCTIONS)
string(REPLACE ";" "\",\"" VZ_WEB_YIELDING_JSON "${VZ_WEB_YIELDING_FUNCTIONS}")
file(WRITE ${CMAKE_BINARY_DIR}/yielding.json "[\"${VZ_WEB_YIELDING_JSON}\"]\n")

# The link options of every program of the page.
set(VZ_WEB_LINK_OPTIONS -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "SHELL:-sASYNCIFY_ONLY=@${CMAKE_BINARY_DIR}/yielding.json")

# The data the page packs: the tune and the pictures, made by the native asset maker.
set(VZ_WEB_DATA_DIR ${CMAKE_BINARY_DIR}/run)
add_custom_command(OUTPUT ${VZ_WEB_DATA_DIR}/XMAS2.MOD
                   COMMAND ${VZ_LINUX_BUILD}/vornazava-assets ${VZ_WEB_DATA_DIR}
                   DEPENDS ${VZ_LINUX_BUILD}/vornazava-assets VERBATIM)
add_custom_target(web_data DEPENDS ${VZ_WEB_DATA_DIR}/XMAS2.MOD)

add_executable(vornazava $<TARGET_OBJECTS:platform_startup>)
add_dependencies(vornazava web_data)
target_link_libraries(vornazava PRIVATE shell)
set_target_properties(vornazava PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VZ_WEB_PAGE_DIR})
# the demo's own page: the link options platform/web gives it alone (its start screen and end)
get_property(VZ_WEB_PAGE_LINK_OPTIONS GLOBAL PROPERTY VZ_WEB_PAGE_LINK_OPTIONS)
get_property(VZ_WEB_PAGE_LINK_DEPENDS GLOBAL PROPERTY VZ_WEB_PAGE_LINK_DEPENDS)
target_link_options(vornazava PRIVATE ${VZ_WEB_LINK_OPTIONS} ${VZ_WEB_PAGE_LINK_OPTIONS}
                    "SHELL:--preload-file ${VZ_WEB_DATA_DIR}@/")
set_property(TARGET vornazava APPEND PROPERTY LINK_DEPENDS ${VZ_WEB_PAGE_LINK_DEPENDS})
set_property(TARGET vornazava APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/yielding.json ${VZ_WEB_DATA_DIR}/XMAS2.MOD)
set(VZ_PAGE_SCRIPT vornazava.js)
configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html.in ${VZ_WEB_PAGE_DIR}/index.html @ONLY)

if(VZ_TESTS)
  add_subdirectory(tests/web)
endif()
