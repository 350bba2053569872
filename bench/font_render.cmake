# bench_font_render: text measuring and rendering throughput of the font engine.
add_executable(bench_font_render ${CMAKE_CURRENT_LIST_DIR}/font_render.cpp)
target_link_libraries(bench_font_render PRIVATE platform_gdi_font benchmark::benchmark_main)
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_font_render CACHE INTERNAL "benchmark programs")
