#include "rowwindowtable.h"

#include "loglistmodel.h"
#include "rowwindowselection.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <limits>

namespace qdl {

QModelIndex CRowWindowTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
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
            return rows->index(home ? 0 : rows->rowCount() - 1, home ? 0 : rows->columnCount() - 1);
        } else if (!currentIndex().isValid())
            // The current row was scrolled out of the window: the keys go on from it.
            rows->MoveWindow(selection->CurrentRow() - rows->rowCount() / 2);
    }
    return QTableView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags CRowWindowTable::selectionCommand(const QModelIndex& index,
                                                                      const QEvent* event) const {
    if (m_selected) {
        m_selected = false;
        return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

void CRowWindowTable::mousePressEvent(QMouseEvent* event) {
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

void CRowWindowTable::keyPressEvent(QKeyEvent* event) {
    // The table's own copy would take the current cell alone.
    if (event->matches(QKeySequence::Copy) && copyRows) {
        copyRows();
        return;
    }
    QTableView::keyPressEvent(event);
    // Spent even where the key left the current row where it was.
    m_selected = false;
}

void CRowWindowTable::focusInEvent(QFocusEvent* event) {
    const QScopedValueRollback focusing(m_focusing, true);
    QTableView::focusInEvent(event);
}

void CRowWindowTable::updateGeometries() {
    QTableView::updateGeometries();
    if (geometriesUpdated)
        geometriesUpdated();
}

void CRowWindowTable::selectAll() {
    if (auto* rows = dynamic_cast<CRowWindowSelection*>(selectionModel());
        rows && selectionMode() == ExtendedSelection)
        rows->SelectRowSpan({0, rows->Window().TotalRows() - 1});
    else
        QTableView::selectAll();
}

} // namespace qdl
