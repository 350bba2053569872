// The region object behind an HRGN.
#pragma once

#include <memory>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

namespace gdi {

class RegionObject : public GdiObject {
 public:
  RegionObject() : GdiObject(OBJ_REGION) {}
  Region region;
};

inline std::shared_ptr<RegionObject> find_region(HRGN h) { return handles().find_as<RegionObject>(h); }

}  // namespace gdi
