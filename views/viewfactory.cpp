#include "viewfactory.h"

#include "dataloggerview.h"

namespace qdl {

std::unique_ptr<CDataView> CreateDataView(DataTab tab, ViewDocument doc, QWidget* parent) {
    switch (tab) {
    case DataTab::Graph:
        return std::make_unique<CDataloggerView>(doc, parent);
    case DataTab::List:
    case DataTab::Summary:
        break;
    }
    (void)doc;
    (void)parent;
    return nullptr;
}

} // namespace qdl
