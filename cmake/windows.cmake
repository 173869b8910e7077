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

enable_language(RC)
add_subdirectory(data)
add_subdirectory(platform)
add_subdirectory(textures)
add_subdirectory(scene)
add_subdirectory(shell)

# WinMain lives in the shell library; the runtime's start-up code asks for it after the libraries were searched, and
# reaches it through the platform's start-up, which wraps it.
add_executable(vornazava WIN32 $<TARGET_OBJECTS:platform_resources>)
target_link_options(vornazava PRIVATE -Wl,--undefined=WinMain)
target_link_libraries(vornazava PRIVATE platform_startup shell)

# The frame capture, from the same sources as on Linux.
include(${CMAKE_SOURCE_DIR}/tools/capture.cmake)

if(VZ_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
