#include "loglistview.h"

#include "dataloggerdoc.h"
#include "fontfit.h"
#include "ids.h"
#include "loglistmodel.h"
#include "rowwindowselection.h"
#include "rowwindowtable.h"
#include "screensize.h"
#include "tablegeometry.h"
#include "tableprinting.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace qdl {

CLOGListView::CLOGListView(ViewDocument doc, QWidget* parent) : CDataView(doc, parent) {
    setObjectName(QStringLiteral("dataListView"));
}

CLOGListView::~CLOGListView() {
    // The table lays itself out once more while the base destructor deletes it; by then
    // this view is gone, so neither its callbacks nor its scroll bars' and model's signals
    // may reach it.
    if (auto* table = dynamic_cast<CRowWindowTable*>(m_list)) {
        table->geometriesUpdated = nullptr;
        table->copyRows = nullptr;
    }
    if (m_list) {
        QScrollBar* own = m_list->verticalScrollBar();
        own->removeEventFilter(this);
        disconnect(own, nullptr, this, nullptr);
    }
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

QString CLOGListView::SelectedRowsText() const {
    const auto* selection =
        m_list ? dynamic_cast<CRowWindowSelection*>(m_list->selectionModel()) : nullptr;
    const ListCells* cells = m_model ? m_model->Cells() : nullptr;
    if (!selection || !cells)
        return {};
    const std::vector<RowSpan> spans = selection->SelectedSpans();
    if (spans.empty())
        return {};
    QStringList headers;
    for (const QString& h : m_model->Headers())
        headers << h.trimmed();
    const int rows = m_model->TotalRows();
    QString text = headers.join(u'\t') + u'\n';
    // One text grown in place, each row written as ASCII first: building and copying
    // tens of megabytes costs more than formatting the rows.
    qsizetype expected = text.size();
    for (const RowSpan& span : spans)
        expected += static_cast<qsizetype>(span.last - span.first + 1) * cells->ColumnCount() * 12;
    text.reserve(expected);
    char line[ListCells::kRowTextMax + 1];
    for (const RowSpan& span : spans)
        for (int row = std::max(span.first, 0); row <= std::min(span.last, rows - 1); ++row) {
            std::size_t n = cells->WriteRow(static_cast<std::uint32_t>(row), line);
            line[n++] = '\n';
            text.append(QLatin1StringView(line, static_cast<qsizetype>(n)));
        }
    return text;
}

void CLOGListView::CopySelectedRows() {
    const QString text = SelectedRowsText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CLOGListView::CreateList() {
    const QSize screen = ScreenSize();
    m_model = new CLogListModel(this);
    auto* table = new CRowWindowTable(this);
    // The table's scroll bar range and page step change together only here.
    table->geometriesUpdated = [this] { SyncRowBar(); };
    table->copyRows = [this] { CopySelectedRows(); };
    m_list = table;
    m_list->setObjectName(ids::tables::Name(ids::tables::kListControl).name);
    m_list->setModel(m_model);
    // Replaces the table's own selection model, which the table leaves to its parent.
    QItemSelectionModel* plain = m_list->selectionModel();
    m_list->setSelectionModel(new CRowWindowSelection(m_model, m_list));
    delete plain;
    // A current row coming back into the window must not scroll the list to it.
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, m_list,
            [list = m_list] { list->setAutoScroll(false); });
    connect(m_model, &QAbstractItemModel::layoutChanged, m_list,
            [list = m_list] { list->setAutoScroll(true); });
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setCornerButtonEnabled(false);
    m_list->verticalHeader()->hide();
    // Copy and Select All, also on the list's context menu.
    auto* copy = new QAction(QStringLiteral("&Copy"), m_list);
    copy->setObjectName(QStringLiteral("copyRows"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &CLOGListView::CopySelectedRows);
    auto* all = new QAction(QStringLiteral("Select &All"), m_list);
    all->setObjectName(QStringLiteral("selectAllRows"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setShortcutContext(Qt::WidgetShortcut);
    connect(all, &QAction::triggered, m_list, &QTableView::selectAll);
    m_list->addActions({copy, all});
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    QFont font(QStringLiteral("black Arial"));
    font.setStyleHint(QFont::SansSerif);
    // A thin face draws strokes narrower than a pixel, which the screen shows as pale grey
    // (at 12 px half its ink is paler than 4.6:1 on white, against 10:1 for the regular
    // face); the regular weight, black on white, reads at full contrast.
    font.setWeight(QFont::Normal);
    m_list->setFont(FitFont(font, ListFontHeight(screen), ListFontWidth(screen), m_list,
                            FontHeight::Character));
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    m_list->setPalette(colours);
    m_list->setAccessibleName(QStringLiteral("Data List"));
    // Every row as high as the font's line, so millions of rows cost nothing to lay out.
    QHeaderView* rows = m_list->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    QHeaderView* columns = m_list->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);

    // The headers carry the units in use now; they stay until the view is made again. The
    // cells are set here already because the column widths below hold only once the model
    // has its columns.
    const CDataloggerDoc& doc = *m_doc.data;
    m_model->SetHeaders(ListHeaders(doc));
    m_model->SetCells(std::make_unique<ListCells>(doc, m_doc.Segment()));
    const QStringList& headers = m_model->Headers();
    for (int k = 0; k < headers.size(); ++k)
        m_list->setColumnWidth(k, ListColumnWidth(k, static_cast<int>(headers[k].size()), screen));

    // The row scroll bar lies over the list's own, in its place, and shows when it does.
    QScrollBar* own = m_list->verticalScrollBar();
    m_rows = new QScrollBar(Qt::Vertical, own->parentWidget());
    m_rows->setObjectName(QStringLiteral("rowScrollBar"));
    own->installEventFilter(this);
    connect(own, &QScrollBar::valueChanged, this, &CLOGListView::OnListScrolled);
    connect(own, &QScrollBar::rangeChanged, this, &CLOGListView::SyncRowBar);
    connect(m_rows, &QScrollBar::valueChanged, this, &CLOGListView::OnRowBarMoved);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &CLOGListView::SyncRowBar);
    connect(m_model, &QAbstractItemModel::modelReset, this, &CLOGListView::SyncRowBar);
    SyncRowBar();
    PlaceRowBar();
    m_list->show();
}

void CLOGListView::KeepWindowAround(int top) {
    const int window = m_model->rowCount();
    const int visible = m_list->verticalScrollBar()->pageStep();
    const int margin = window / 4;
    const int at = top - m_model->WindowFirst();
    if (at >= margin && at + visible <= window - margin)
        return;
    m_model->MoveWindow(top - (window - visible) / 2);
    m_list->verticalScrollBar()->setValue(top - m_model->WindowFirst());
}

void CLOGListView::OnListScrolled() {
    if (m_syncing)
        return;
    const QScopedValueRollback guard(m_syncing, true);
    KeepWindowAround(m_model->WindowFirst() + m_list->verticalScrollBar()->value());
    m_rows->setValue(m_model->WindowFirst() + m_list->verticalScrollBar()->value());
}

void CLOGListView::OnRowBarMoved(int top) {
    if (m_syncing)
        return;
    const QScopedValueRollback guard(m_syncing, true);
    KeepWindowAround(top);
    m_list->verticalScrollBar()->setValue(top - m_model->WindowFirst());
    // The list stops at its last full page, the row bar with it.
    m_rows->setValue(m_model->WindowFirst() + m_list->verticalScrollBar()->value());
}

void CLOGListView::SyncRowBar() {
    if (!m_rows || m_syncing)
        return;
    const QScopedValueRollback guard(m_syncing, true);
    const QScrollBar* own = m_list->verticalScrollBar();
    const int hidden = m_model->TotalRows() - m_model->rowCount();
    m_rows->setRange(0, own->maximum() + hidden);
    m_rows->setPageStep(own->pageStep());
    m_rows->setSingleStep(own->singleStep());
    m_rows->setValue(m_model->WindowFirst() + own->value());
}

void CLOGListView::PlaceRowBar() {
    const QScrollBar* own = m_list->verticalScrollBar();
    m_rows->setGeometry(own->geometry());
    m_rows->setVisible(!own->isHidden());
    m_rows->raise();
}

bool CLOGListView::eventFilter(QObject* watched, QEvent* event) {
    if (m_list && watched == m_list->verticalScrollBar()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            PlaceRowBar();
            break;
        default:
            break;
        }
    }
    return CDataView::eventFilter(watched, event);
}

void CLOGListView::Draw() {
    const CDataloggerDoc* doc = m_doc.data;
    if (!doc || doc->m_values.empty())
        return;
    if (!m_list)
        CreateList();
    m_list->setGeometry(0, 0, std::max(0, width() - 1), std::max(0, height() - 1));
    m_model->SetCells(std::make_unique<ListCells>(*doc, m_doc.Segment()));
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
