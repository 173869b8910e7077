# Tests of the Makefile as people use it: what each target builds and what it says.
vz_script_test(make_targets make_targets.sh WM TIMEOUT 300)
# The releases build from the sources themselves, never from this build's programs: the sanitizer build would only
# make them again.
if(NOT VZ_SANITIZE)
  # The source tarball, unpacked elsewhere and built there (no display needed; skipped outside a git checkout).
  add_test(NAME make_dist COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dist.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(make_dist PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
  # The Debian package: built, checked by lintian, and (as root) installed, started from / and purged.
  vz_script_test(make_deb package.sh WM TIMEOUT 400)
endif()
