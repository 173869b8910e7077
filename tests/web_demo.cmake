# web_demo.cmake -- what the page's tests need of the native build: the tune's PCM as Debian's libopenmpt renders it.
add_executable(vornazava-tune-pcm ${CMAKE_CURRENT_SOURCE_DIR}/web/tune_pcm.cpp)
target_link_libraries(vornazava-tune-pcm PRIVATE platform PkgConfig::OPENMPT)
