# fuzz_vcl_bitmap: TBitmap loading BMP files from a memory stream.
prn_add_fuzzer(vcl_bitmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/vcl_bitmap.cpp LIBS platform_vcl)
