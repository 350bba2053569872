# fuzz_bmp_reader: the BMP reader on a memory stream.
prn_add_fuzzer(bmp_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/bmp_reader.cpp LIBS PrnUtils platform_vcl platform_kernel)
