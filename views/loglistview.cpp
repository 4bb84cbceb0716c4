#include "loglistview.h"

#include "dataloggerdoc.h"
#include "fontfit.h"
#include "ids.h"
#include "loglistmodel.h"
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

namespace {

// Rows first..last of the segment, both included.
struct RowSpan {
    int first;
    int last;
};

// The list's selection in segment rows. The selection model itself holds only rows in the
// model's window; the selected rows and the current row that lie outside it are kept here
// and given back when the window reaches them again.
class CRowWindowSelection final : public QItemSelectionModel {
public:
    CRowWindowSelection(CLogListModel* model, QObject* parent)
        : QItemSelectionModel(model, parent) {
        // Connected after the base class's own handlers: the selection is read before they
        // save it and put back after they restore what stayed in the window.
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                &CRowWindowSelection::Remember);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CRowWindowSelection::Restore);
        connect(model, &QAbstractItemModel::modelReset, this, &CRowWindowSelection::Forget);
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override {
        if ((command & Clear) && !m_restoring)
            m_outside.clear();
        QItemSelectionModel::select(selection, command);
    }

    void reset() override {
        Forget();
        QItemSelectionModel::reset();
    }

    // The current row in segment rows, also while it is outside the window; -1 if none.
    int CurrentRow() const {
        return currentIndex().isValid() ? Window().WindowFirst() + currentIndex().row()
                                        : m_current.row;
    }

    // Makes a row outside the window the current one; it becomes current in the selection
    // model when the window reaches it.
    void SetCurrentRow(int row) { m_current = {row, 0}; }

    // Selects the segment rows of span alone, also where they lie outside the window.
    void SelectRowSpan(RowSpan span) {
        const CLogListModel& rows = Window();
        const int first = rows.WindowFirst();
        const int top = std::max(span.first, first);
        const int bottom = std::min(span.last, first + rows.rowCount() - 1);
        QItemSelection inside;
        if (top <= bottom)
            inside.select(rows.index(top - first, 0), rows.index(bottom - first, 0));
        QItemSelectionModel::select(inside, ClearAndSelect | Rows);
        m_outside = Outside(span);
    }

    const CLogListModel& Window() const { return *static_cast<const CLogListModel*>(model()); }

    // Every selected segment row, inside the window or not, as sorted spans that neither
    // overlap nor touch.
    std::vector<RowSpan> SelectedSpans() const {
        std::vector<RowSpan> spans = m_outside;
        const int first = Window().WindowFirst();
        for (const QItemSelectionRange& r : selection())
            spans.push_back({first + r.top(), first + r.bottom()});
        std::sort(spans.begin(), spans.end(),
                  [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
        std::vector<RowSpan> merged;
        for (const RowSpan& span : spans) {
            if (!merged.empty() && span.first <= merged.back().last + 1)
                merged.back().last = std::max(merged.back().last, span.last);
            else
                merged.push_back(span);
        }
        return merged;
    }

    // The parts of span that lie outside the window.
    std::vector<RowSpan> Outside(RowSpan span) const {
        const int first = Window().WindowFirst();
        const int last = first + Window().rowCount() - 1;
        std::vector<RowSpan> parts;
        if (span.first < first)
            parts.push_back({span.first, std::min(span.last, first - 1)});
        if (span.last > last)
            parts.push_back({std::max(span.first, last + 1), span.last});
        return parts;
    }

    void Remember() {
        const int first = Window().WindowFirst();
        m_moved = m_outside;
        for (const QItemSelectionRange& r : selection())
            m_moved.push_back({first + r.top(), first + r.bottom()});
        if (currentIndex().isValid())
            m_current = {first + currentIndex().row(), currentIndex().column()};
    }

    void Restore() {
        const CLogListModel& rows = Window();
        const int first = rows.WindowFirst();
        const int last = first + rows.rowCount() - 1;
        QItemSelection inside;
        m_outside.clear();
        for (const RowSpan& span : m_moved) {
            const int top = std::max(span.first, first);
            const int bottom = std::min(span.last, last);
            if (top <= bottom)
                inside.select(rows.index(top - first, 0), rows.index(bottom - first, 0));
            for (const RowSpan& part : Outside(span))
                m_outside.push_back(part);
        }
        m_moved.clear();
        const QScopedValueRollback restoring(m_restoring, true);
        QItemSelectionModel::select(inside, ClearAndSelect | Rows);
        if (!currentIndex().isValid() && m_current.row >= first && m_current.row <= last)
            setCurrentIndex(rows.index(m_current.row - first, m_current.column), NoUpdate);
    }

    void Forget() {
        m_outside.clear();
        m_moved.clear();
        m_current = {-1, 0};
    }

    struct Cell {
        int row;
        int column;
    };
    std::vector<RowSpan> m_outside;
    std::vector<RowSpan> m_moved;
    Cell m_current{-1, 0};
    bool m_restoring = false;
};

// The list's table: Ctrl+Home and Ctrl+End reach the first and last row of the segment,
// not only of the rows its model shows now.
class CRowWindowTable final : public QTableView {
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        auto* rows = qobject_cast<CLogListModel*>(model());
        auto* selection = dynamic_cast<CRowWindowSelection*>(selectionModel());
        const bool toEnd =
            (action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier);
        if (rows && selection && m_focusing && !currentIndex().isValid() &&
            (selection->CurrentRow() >= 0 || rows->WindowFirst() > 0)) {
            // Gaining the focus keeps the view where it is: the current row stays outside
            // the window, or (none yet) the first row of the segment becomes it.
            if (selection->CurrentRow() < 0)
                selection->SetCurrentRow(0);
            return {};
        }
        if (rows && selection) {
            if (selection->CurrentRow() < 0)
                // No current row yet: a key press starts at the first row of the segment.
                rows->MoveWindow(0);
            else if (toEnd) {
                // The first or last cell of the segment, as the table's own keys go.
                const bool home = action == MoveHome;
                const int from = selection->CurrentRow();
                rows->MoveWindow(home ? 0 : std::numeric_limits<int>::max());
                if ((modifiers & Qt::ShiftModifier) && selectionMode() == ExtendedSelection) {
                    // The table's own range selection starts at an anchor it holds by window
                    // row, lost when the window moves: the range runs from the current row.
                    const int to = home ? 0 : rows->TotalRows() - 1;
                    selection->SelectRowSpan({std::min(from, to), std::max(from, to)});
                    m_selected = true;
                }
                return rows->index(home ? 0 : rows->rowCount() - 1,
                                   home ? 0 : rows->columnCount() - 1);
            } else if (!currentIndex().isValid())
                // The current row was scrolled out of the window: the keys go on from it.
                rows->MoveWindow(selection->CurrentRow() - rows->rowCount() / 2);
        }
        return QTableView::moveCursor(action, modifiers);
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (m_selected) {
            m_selected = false;
            return QItemSelectionModel::NoUpdate;
        }
        return QTableView::selectionCommand(index, event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        auto* rows = qobject_cast<CLogListModel*>(model());
        auto* selection = dynamic_cast<CRowWindowSelection*>(selectionModel());
        const QModelIndex hit = indexAt(event->position().toPoint());
        if (rows && selection && hit.isValid() && event->button() == Qt::LeftButton &&
            (event->modifiers() & Qt::ShiftModifier) && selectionMode() == ExtendedSelection &&
            !currentIndex().isValid() && selection->CurrentRow() >= 0) {
            // The table's own anchor left with the window; the range runs from the
            // current row, wherever it lies in the segment.
            const int from = selection->CurrentRow();
            const int to = rows->WindowFirst() + hit.row();
            selection->SelectRowSpan({std::min(from, to), std::max(from, to)});
            selection->setCurrentIndex(hit, QItemSelectionModel::NoUpdate);
            return;
        }
        QTableView::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // The table's own copy would take the current cell alone.
        if (event->matches(QKeySequence::Copy) && copyRows) {
            copyRows();
            return;
        }
        QTableView::keyPressEvent(event);
        // Spent even where the key left the current row where it was.
        m_selected = false;
    }

    void focusInEvent(QFocusEvent* event) override {
        const QScopedValueRollback focusing(m_focusing, true);
        QTableView::focusInEvent(event);
    }

    void updateGeometries() override {
        QTableView::updateGeometries();
        if (geometriesUpdated)
            geometriesUpdated();
    }

public:
    // Called whenever the table has laid out its rows and set its scroll bars.
    std::function<void()> geometriesUpdated;
    // Puts the selected rows on the clipboard.
    std::function<void()> copyRows;

    void selectAll() override {
        if (auto* rows = dynamic_cast<CRowWindowSelection*>(selectionModel());
            rows && selectionMode() == ExtendedSelection)
            rows->SelectRowSpan({0, rows->Window().TotalRows() - 1});
        else
            QTableView::selectAll();
    }

private:
    bool m_focusing = false;
    // The last cursor move made the selection itself.
    mutable bool m_selected = false;
};

} // namespace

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
    m_list->setObjectName(QString::number(ids::tables::kListControl));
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
    m_model->SetCells(std::make_unique<ListCells>(doc, doc.CurrentSegment()));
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
    m_model->SetCells(std::make_unique<ListCells>(*doc, doc->CurrentSegment()));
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
