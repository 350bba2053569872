# fuzz_image_png, _jpeg, _tiff, _webp, _gif, _bmp: each image decoder on any bytes.
foreach(format png jpeg tiff webp gif bmp)
  prn_add_fuzzer(image_${format} SOURCES ${CMAKE_CURRENT_LIST_DIR}/image_${format}.cpp LIBS imageio PrnDib)
endforeach()
