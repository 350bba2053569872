# fuzz_form_reader: form descriptions written elsewhere, read into a plain form.
prn_add_fuzzer(form_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/form_reader.cpp LIBS platform_vcl)
target_compile_definitions(fuzz_form_reader PRIVATE FUZZ_PICTURE_DIR="${CMAKE_SOURCE_DIR}/demo/forms")
