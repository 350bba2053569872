# PrnForm: the form printer. It uses PrnUtils (memory blocks, abort dialog), never PrnDib.
add_library(PrnForm STATIC
  PrnFormSettings.cpp
  PrnFormWalk.cpp
  PrnFormBandPlan.cpp
  PrnFormColors.cpp
)
target_link_libraries(PrnForm PUBLIC PrnTypes PrnUtils platform_kernel)
