# The asset maker: the demo's tune and texture images, written from source, and the tune's WAV rendering.
include(${CMAKE_CURRENT_LIST_DIR}/shared/files.cmake)
add_executable(vornazava-assets
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/mod_writer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/sample_synth.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/carol.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/bmp_writer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/wav_render.cpp
  ${VZ_TOOL_FILE_SOURCES})
target_link_libraries(vornazava-assets PRIVATE PkgConfig::OPENMPT data_files)
target_include_directories(vornazava-assets PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(vornazava-assets PRIVATE VZ_VERSION="${PROJECT_VERSION}")
