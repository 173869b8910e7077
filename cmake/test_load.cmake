# test_load.cmake -- the suite's own share of the machine. CTest runs as many tests at once as there are cores, and
# Mesa's software renderer would start one thread per core in each of them: every test keeps it to two.
set(VZ_TEST_ENVIRONMENT LP_NUM_THREADS=2)

# Gives every test added so far in the current folder the tests' environment.
function(vz_bound_test_load)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${VZ_TEST_ENVIRONMENT})
  endif()
endfunction()
