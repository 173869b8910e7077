# The whole demo on Wayland: weston nested in the test's X server, once with WAYLAND_DISPLAY only, once with DISPLAY too.
if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
add_executable(vz-shot-regions ${CMAKE_CURRENT_SOURCE_DIR}/shot_regions.cpp)
target_link_libraries(vz-shot-regions PRIVATE PkgConfig::STB)
foreach(mode only both)
  add_test(NAME wayland_run_${mode} COMMAND ${VZ_WITH_DISPLAY} --wm --size 1280x720 --
           bash ${CMAKE_CURRENT_SOURCE_DIR}/wayland_run.sh ${CMAKE_BINARY_DIR} ${mode})
  set_tests_properties(wayland_run_${mode} PROPERTIES TIMEOUT 300)
endforeach()
