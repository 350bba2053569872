# bench_prnform_memory: peak memory of PrnFormPrint at 1x and 4x of a form on the Memory printer.
add_executable(bench_prnform_memory ${CMAKE_CURRENT_LIST_DIR}/prnform_memory.cpp)
target_link_libraries(bench_prnform_memory PRIVATE bench_heap_peak PrnForm platform_print benchmark::benchmark)
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_prnform_memory CACHE INTERNAL "benchmark programs")
