# The textures tests: the BMP reader against its table of files, and the texture makers on a real Mesa context.
vz_test(test_dib_reader
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_dib_reader.cpp ${CMAKE_CURRENT_SOURCE_DIR}/test_dib_files.cpp
  LIBS textures platform PkgConfig::SDL2)
vz_test(test_dib_textures
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_dib_textures.cpp ${CMAKE_CURRENT_SOURCE_DIR}/test_dib_files.cpp
  LIBS textures platform PkgConfig::SDL2)
