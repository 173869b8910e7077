# The module-music calls over libopenmpt and SDL audio.
vz_test(test_music SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_music.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fixture_module.cpp
        LIBS platform TIMEOUT 120)
