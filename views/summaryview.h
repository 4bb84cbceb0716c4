// The "Data Summary" tab: the current segment's figures and each channel's statistics on a
// scrolling page, printed at the page's scale.
#pragma once

#include "dataview.h"

class QScrollArea;

namespace qdl {

class CSummaryView : public CDataView {
    Q_OBJECT
public:
    CSummaryView(ViewDocument doc, QWidget* parent);

    void OnUpdate() override;
    void PrintTo(QPrinter& printer) override;

    // The page widget inside the scroll area.
    QWidget* Page() const { return m_page; }

private:
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
};

} // namespace qdl
