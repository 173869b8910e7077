# The layers the build enforces: a scratch copy of the tree in which a source includes a header its library may not
# use must fail to build (no display needed).
add_test(NAME layering COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layering.sh)
set_tests_properties(layering PROPERTIES TIMEOUT 120)
