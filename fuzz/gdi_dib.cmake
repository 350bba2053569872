# fuzz_gdi_dib: packed DIB headers from outside through CreateDIBSection and StretchDIBits.
prn_add_fuzzer(gdi_dib SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_dib.cpp LIBS platform_gdi)
