# bench_image_path: the image printer against memcpy, pixman, ImageMagick and libvips on a 6000 x 4000
# image of our own making, generated here in the build (never committed) in every measured format.
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)

set(PRN_BENCH_DATA ${CMAKE_BINARY_DIR}/bench-data)
find_program(PRN_VIPS vips)
set(bench_image_files "")
foreach(fmt rgb24 rgb32 pal8 pal1 rle8)
  set(bmp ${PRN_BENCH_DATA}/in-${fmt}.bmp)
  add_custom_command(OUTPUT ${bmp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PRN_BENCH_DATA}
    COMMAND mkbmp sample 6000x4000 ${fmt} ${bmp}
    DEPENDS mkbmp
    COMMENT "Generating the 6000 x 4000 ${fmt} benchmark image")
  list(APPEND bench_image_files ${bmp})
  if(PRN_VIPS)
    # libvips is measured on its own format, converted once.
    add_custom_command(OUTPUT ${PRN_BENCH_DATA}/in-${fmt}.v
      COMMAND ${PRN_VIPS} copy ${bmp} ${PRN_BENCH_DATA}/in-${fmt}.v
      DEPENDS ${bmp}
      COMMENT "Converting the ${fmt} benchmark image for vips")
    list(APPEND bench_image_files ${PRN_BENCH_DATA}/in-${fmt}.v)
  endif()
endforeach()
add_custom_target(bench_image_data DEPENDS ${bench_image_files})

set(bench_image_sources
  bench/image_path/main.cpp
  bench/image_path/bmp_file.cpp
  bench/image_path/cases.cpp
  bench/image_path/child_process.cpp
  bench/image_path/peers.cpp
  bench/image_path/table.cpp)
set(bench_image_libs benchmark::benchmark PkgConfig::PIXMAN)
# The engine's cases need the print entry of PrnDib, the software GDI and the printers' devices.
set(bench_have_print OFF)
if(TARGET PrnDib AND TARGET platform_gdi AND TARGET platform_print)
  get_target_property(prndib_sources PrnDib SOURCES)
  if(prndib_sources MATCHES "PrnDibPrint")
    set(bench_have_print ON)
  endif()
endif()
if(bench_have_print)
  list(APPEND bench_image_sources bench/image_path/print_case.cpp bench/image_path/kernel_case.cpp)
  list(APPEND bench_image_libs PrnDib platform_print platform_gdi platform_kernel)
else()
  list(APPEND bench_image_sources bench/image_path/print_case_missing.cpp)
endif()
list(TRANSFORM bench_image_sources PREPEND ${CMAKE_SOURCE_DIR}/)

add_executable(bench_image_path ${bench_image_sources})
target_link_libraries(bench_image_path PRIVATE ${bench_image_libs})
target_compile_definitions(bench_image_path PRIVATE PRN_BENCH_DATA_DIR="${PRN_BENCH_DATA}")
# The images are made by `make bench` (target bench_image_data), not by every Release build.
set(PRN_BENCHMARKS ${PRN_BENCHMARKS} bench_image_path CACHE INTERNAL "benchmark programs")
