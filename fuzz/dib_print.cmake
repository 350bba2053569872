# fuzz_dib_print: PrnDibPrint of any header and bits onto small printer pages, every option in play.
prn_add_fuzzer(dib_print SOURCES ${CMAKE_CURRENT_LIST_DIR}/dib_print.cpp
               LIBS PrnDib platform_print platform_gdi platform_kernel)
