# fuzz_prndib_bmp: arbitrary bytes as a BMP file through the reader, then printed by the image printer.
prn_add_fuzzer(prndib_bmp SOURCES ${CMAKE_CURRENT_LIST_DIR}/prndib_bmp.cpp
               LIBS PrnDib PrnUtils platform_gdi platform_user)
