# The bench table's arithmetic (bench/bench_lib.sh): pairs, medians, verdicts.
add_test(NAME bench_pairs COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/bench_pairs.sh)
