# bench_prndib_memory: peak memory of PrnDibPrint at 1x and 4x of a 4000 x 3000 image on the Memory printer.
add_executable(bench_prndib_memory ${CMAKE_CURRENT_LIST_DIR}/prndib_memory.cpp)
target_link_libraries(bench_prndib_memory PRIVATE bench_heap_peak PrnDib platform_print benchmark::benchmark)
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_prndib_memory CACHE INTERNAL "benchmark programs")
