/*
 * Maps each data tab to its view type; a tab value outside the three cases gives null.
 */
#include "viewfactory.h"

#include "dataloggerview.h"
#include "loglistview.h"
#include "summaryview.h"

namespace qdl {

std::unique_ptr<CDataView> CreateDataView(DataTab tab, ViewDocument doc, QWidget* parent) {
    switch (tab) {
    case DataTab::Graph:
        return std::make_unique<CDataloggerView>(doc, parent);
    case DataTab::List:
        return std::make_unique<CLOGListView>(doc, parent);
    case DataTab::Summary:
        return std::make_unique<CSummaryView>(doc, parent);
    }
    return nullptr;
}

} // namespace qdl
