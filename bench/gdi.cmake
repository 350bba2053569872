# bench_gdi: same-size StretchDIBits and BitBlt throughput at 24 and 32 bits beside memcpy of the same bytes.
add_executable(bench_gdi ${CMAKE_CURRENT_LIST_DIR}/gdi_blit.cpp)
target_link_libraries(bench_gdi PRIVATE platform_gdi benchmark::benchmark_main)
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_gdi CACHE INTERNAL "benchmark programs")
