# Tests of the Makefile as people use it: what each target builds and what it says. The timeouts of these builds are
# a few times what they take with every core loaded twice over.
vz_script_test(make_targets make_targets.sh WM TIMEOUT 1200)
# The releases build from the sources themselves, never from this build's programs: the sanitizer build would only
# make them again.
if(NOT VZ_SANITIZE)
  # The source tarball, unpacked elsewhere and built there (no display needed; outside a git checkout, the tree packed).
  add_test(NAME make_dist COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dist.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(make_dist PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
  # The Debian package: built, checked by lintian, and (as root) installed, started from / and purged.
  vz_script_test(make_deb package.sh WM TIMEOUT 1200)
endif()
# What make deb installs before it builds: the build dependencies of debian/control alone (stand-ins play apt).
add_test(NAME make_deb_dependencies COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/deb_deps.sh)
set_tests_properties(make_deb_dependencies PROPERTIES TIMEOUT 60)
