# PrnUtils: memory blocks, the BMP reader and printer page metrics.
add_library(PrnUtils STATIC
  PrnUtilsMemory.cpp
  PrnUtilsReader.cpp
  PrnUtilsPageInfo.cpp
  PrnUtilsAbortDialog.cpp
)
target_link_libraries(PrnUtils PUBLIC platform_vcl platform_kernel)
if(TARGET platform_gdi)
  target_link_libraries(PrnUtils PUBLIC platform_gdi)
endif()
