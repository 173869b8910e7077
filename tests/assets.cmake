# Tests of the asset maker: the tune through libopenmpt, the images through SDL's own BMP reader, repeatable output.
# Each run of the asset maker renders the whole tune: under the sanitizers the suite takes about 30 s.
vz_test(test_assets SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_assets.cpp LIBS PkgConfig::OPENMPT PkgConfig::SDL2 TIMEOUT 90)
add_dependencies(test_assets vornazava-assets)
target_compile_definitions(test_assets PRIVATE VZ_VERSION="${PROJECT_VERSION}")
