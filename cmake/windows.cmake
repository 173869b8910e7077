# windows.cmake -- the Windows build: the program's folders against the real Win32, the music over a static libopenmpt.
set(VZ_LIBOPENMPT_PREFIX ${CMAKE_BINARY_DIR}/libopenmpt/prefix CACHE PATH "Where the MinGW build of libopenmpt is")
if(NOT EXISTS ${VZ_LIBOPENMPT_PREFIX}/lib/libopenmpt.a)
  message(FATAL_ERROR "No Windows libopenmpt in ${VZ_LIBOPENMPT_PREFIX}: run tools/windows/libopenmpt.sh first")
endif()
add_library(openmpt_windows STATIC IMPORTED)
set_target_properties(openmpt_windows PROPERTIES
  IMPORTED_LOCATION ${VZ_LIBOPENMPT_PREFIX}/lib/libopenmpt.a
  INTERFACE_INCLUDE_DIRECTORIES ${VZ_LIBOPENMPT_PREFIX}/include
  INTERFACE_COMPILE_DEFINITIONS LIBOPENMPT_USE_STATIC
  INTERFACE_LINK_LIBRARIES "ole32;rpcrt4")

# Only system DLLs at run time: the C++ runtime, libgcc and winpthread are linked in.
add_link_options(-static -static-libgcc -static-libstdc++ -s)

add_subdirectory(platform)
add_subdirectory(textures)
add_subdirectory(scene)
add_subdirectory(shell)

# WinMain lives in the shell library; the runtime's start-up code asks for it after the libraries were searched.
enable_language(RC)

# The icon: data/vornazava.svg rendered at 16, 32, 48 and 256 pixels into one .ico (the largest kept as PNG).
find_program(VZ_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VZ_ICOTOOL icotool REQUIRED)
set(VZ_ICON_SVG ${CMAKE_SOURCE_DIR}/data/vornazava.svg)
set(VZ_ICON_DIR ${CMAKE_BINARY_DIR}/icon)
set(VZ_ICON_PICTURES "")
foreach(size 16 32 48 256)
  add_custom_command(OUTPUT ${VZ_ICON_DIR}/icon-${size}.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${VZ_ICON_DIR}
                     COMMAND ${VZ_RSVG_CONVERT} -w ${size} -h ${size} -o ${VZ_ICON_DIR}/icon-${size}.png ${VZ_ICON_SVG}
                     DEPENDS ${VZ_ICON_SVG} VERBATIM)
  list(APPEND VZ_ICON_PICTURES ${VZ_ICON_DIR}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${VZ_ICON_DIR}/vornazava.ico
                   COMMAND ${VZ_ICOTOOL} -c -o ${VZ_ICON_DIR}/vornazava.ico ${VZ_ICON_DIR}/icon-16.png
                           ${VZ_ICON_DIR}/icon-32.png ${VZ_ICON_DIR}/icon-48.png -r ${VZ_ICON_DIR}/icon-256.png
                   DEPENDS ${VZ_ICON_PICTURES} VERBATIM)
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/icon.rc PROPERTIES OBJECT_DEPENDS ${VZ_ICON_DIR}/vornazava.ico)

add_executable(vornazava WIN32 ${CMAKE_SOURCE_DIR}/platform/version.rc ${CMAKE_SOURCE_DIR}/platform/icon.rc)
target_link_options(vornazava PRIVATE -Wl,--undefined=WinMain)
# The version record's numbers; the icon's folder.
target_include_directories(vornazava PRIVATE ${VZ_ICON_DIR})
target_compile_definitions(vornazava PRIVATE VZ_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
                           VZ_VERSION_MINOR=${PROJECT_VERSION_MINOR} VZ_VERSION_PATCH=${PROJECT_VERSION_PATCH})
target_link_libraries(vornazava PRIVATE shell)

if(VZ_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
