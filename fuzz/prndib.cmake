# fuzz_prndib_bmp: arbitrary bytes as a BMP file through the reader, then printed by the image printer.
if(TARGET platform_gdi AND TARGET platform_user)
  add_executable(fuzz_prndib_bmp ${CMAKE_CURRENT_LIST_DIR}/prndib_bmp.cpp)
  target_link_libraries(fuzz_prndib_bmp PRIVATE PrnDib PrnUtils platform_gdi platform_user)
  target_link_options(fuzz_prndib_bmp PRIVATE -fsanitize=fuzzer)
endif()
