# PrnForm: the form printer. It uses PrnUtils (memory blocks, abort dialog), never PrnDib.
add_library(PrnForm STATIC
  PrnFormSettings.cpp
  PrnFormWalk.cpp
  PrnFormBandPlan.cpp
  PrnFormColors.cpp
  PrnFormClass.cpp
  PrnFormHotKey.cpp
  PrnFormPaint.cpp
  PrnFormRender.cpp
  PrnFormSharp.cpp
  PrnFormTile.cpp
  PrnFormPrint.cpp
)
target_link_libraries(PrnForm PUBLIC PrnTypes PrnUtils platform_vcl platform_user platform_gdi platform_kernel)
