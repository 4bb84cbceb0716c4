#include "loglistview.h"

#include "dataloggerdoc.h"
#include "fontfit.h"
#include "ids.h"
#include "loglistmodel.h"
#include "screensize.h"
#include "tablegeometry.h"
#include "tableprinting.h"

#include <QHeaderView>
#include <QPrinter>
#include <QTableView>

namespace qdl {

CLOGListView::CLOGListView(ViewDocument doc, QWidget* parent) : CDataView(doc, parent) {
    setObjectName(QStringLiteral("dataListView"));
}

void CLOGListView::CreateList() {
    const QSize screen = ScreenSize();
    m_model = new CLogListModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QString::number(ids::tables::kListControl));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setCornerButtonEnabled(false);
    m_list->verticalHeader()->hide();

    QFont font(QStringLiteral("black Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Thin);
    m_list->setFont(FitFont(font, ListFontHeight(screen), ListFontWidth(screen), m_list,
                            FontHeight::Character));
    // Every row as high as the font's line, so millions of rows cost nothing to lay out.
    QHeaderView* rows = m_list->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    QHeaderView* columns = m_list->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);

    // The headers carry the units in use now; they stay until the view is made again.
    const CDataloggerDoc& doc = *m_doc.data;
    m_model->SetHeaders(ListHeaders(doc));
    m_model->SetCells(
        std::make_unique<ListCells>(doc, static_cast<std::uint32_t>(doc.m_currentSegment)));
    const QStringList& headers = m_model->Headers();
    for (int k = 0; k < headers.size(); ++k)
        m_list->setColumnWidth(k, ListColumnWidth(k, static_cast<int>(headers[k].size()), screen));
    m_list->show();
}

void CLOGListView::Draw() {
    const CDataloggerDoc* doc = m_doc.data;
    if (!doc || doc->m_values.empty())
        return;
    if (!m_list)
        CreateList();
    m_list->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    m_model->SetCells(std::make_unique<ListCells>(
        *doc, static_cast<std::uint32_t>(std::max(doc->m_currentSegment, 0))));
}

void CLOGListView::OnUpdate() {
    Draw();
    update();
}

void CLOGListView::PrintTo(QPrinter& printer) {
    Draw();
    const CDataloggerDoc* doc = m_doc.data;
    if (!doc)
        return;
    const ListCells emptyCells(*doc, doc->SegmentCount());
    PrintList(printer, m_model && m_model->Cells() ? *m_model->Cells() : emptyCells,
              m_model ? m_model->Headers() : QStringList(), CurrentLocalTime());
}

void CLOGListView::showEvent(QShowEvent* event) {
    CDataView::showEvent(event);
    Draw();
}

void CLOGListView::resizeEvent(QResizeEvent* event) {
    CDataView::resizeEvent(event);
    if (m_list)
        m_list->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
}

void CLOGListView::paintEvent(QPaintEvent* event) {
    CDataView::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

} // namespace qdl
