# fuzz_font_render: arbitrary requests and UTF-16 text through the font engine.
add_executable(fuzz_font_render ${CMAKE_CURRENT_LIST_DIR}/font_render.cpp)
target_link_libraries(fuzz_font_render PRIVATE platform_gdi_font)
target_link_options(fuzz_font_render PRIVATE -fsanitize=fuzzer)
