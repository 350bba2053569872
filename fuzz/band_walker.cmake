# fuzz_band_walker: the image printer's band walker over random areas and tile sizes.
prn_add_fuzzer(band_walker SOURCES ${CMAKE_CURRENT_LIST_DIR}/band_walker.cpp LIBS PrnDib)
