# bench_print_output: one Letter page of screen-wide bands through each kind of printer output.
add_executable(bench_print_output ${CMAKE_CURRENT_LIST_DIR}/print_output.cpp)
target_link_libraries(bench_print_output PRIVATE platform_print benchmark::benchmark_main)
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_print_output CACHE INTERNAL "benchmark programs")
