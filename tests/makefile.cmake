# Tests of the Makefile as people use it: what each target builds and what it says.
vz_script_test(make_targets make_targets.sh WM TIMEOUT 300)
