# PrnDib: the image printer. It links only the platform and the shared types, never PrnUtils or PrnForm.
add_library(PrnDib STATIC
  PrnDibSettings.cpp
  PrnDibHeader.cpp
  PrnDibRle.cpp
  PrnDibWalk.cpp
  PrnDibPrint.cpp
  PrnDibPalette.cpp
  PrnDibBands.cpp
)
target_link_libraries(PrnDib PUBLIC PrnTypes platform_kernel)
foreach(layer platform_gdi platform_user)
  if(TARGET ${layer})
    target_link_libraries(PrnDib PUBLIC ${layer})
  endif()
endforeach()
