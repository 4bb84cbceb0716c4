// Makes the view of a data window's tab.
#pragma once

#include "dataview.h"

#include <memory>

namespace qdl {

std::unique_ptr<CDataView> CreateDataView(DataTab tab, ViewDocument doc, QWidget* parent);

} // namespace qdl
