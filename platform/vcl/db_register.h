// The dataset layer and the data-aware controls as form descriptions know them.
#pragma once

namespace vcl {
/// Makes the data sources, datasets, fields, the SQLite connection and query and the data-aware controls
/// known to form descriptions by their class names.
void register_db_classes();
}  // namespace vcl
