/*
 * Keeps the data list's selection in segment rows while the model shows only a window of them.
 * Window rows and segment rows differ by WindowFirst: with WindowFirst 200, window row 3 is
 * segment row 203. Before the model changes its layout, Remember turns the selected ranges and the
 * current index into segment rows. After the change, Restore selects the part that now lies in the
 * window, keeps the rest in m_outside, and makes the remembered row current again once the window
 * holds it. A model reset drops all of this.
 */
#include "rowwindowselection.h"

#include "loglistmodel.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace qdl {

CRowWindowSelection::CRowWindowSelection(CLogListModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {
    // Connected after the base class's own handlers: the selection is read before they
    // save it and put back after they restore what stayed in the window.
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &CRowWindowSelection::Remember);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CRowWindowSelection::Restore);
    // After a reset, window rows no longer match the remembered segment rows, so everything kept
    // is dropped.
    connect(model, &QAbstractItemModel::modelReset, this, &CRowWindowSelection::Forget);
}

void CRowWindowSelection::select(const QItemSelection& selection, SelectionFlags command) {
    // A clearing selection from the table replaces the rows kept outside the window too. Restore's
    // own select sets m_restoring, so the parts it has just rebuilt survive.
    if ((command & Clear) && !m_restoring)
        m_outside.clear();
    QItemSelectionModel::select(selection, command);
}

void CRowWindowSelection::reset() {
    Forget();
    QItemSelectionModel::reset();
}

int CRowWindowSelection::CurrentRow() const {
    // The current index gives the row while it is valid; otherwise the row remembered when the
    // window last moved.
    return currentIndex().isValid() ? Window().WindowFirst() + currentIndex().row() : m_current.row;
}

void CRowWindowSelection::SelectRowSpan(RowSpan span) {
    const CLogListModel& rows = Window();
    const int first = rows.WindowFirst();
    const int top = std::max(span.first, first);
    // The span is clipped to the window. Span 50..500 over window 100..199 selects window rows
    // 0..99 here and keeps 50..99 and 200..500 in m_outside.
    const int bottom = std::min(span.last, first + rows.rowCount() - 1);
    QItemSelection inside;
    if (top <= bottom)
        inside.select(rows.index(top - first, 0), rows.index(bottom - first, 0));
    QItemSelectionModel::select(inside, ClearAndSelect | Rows);
    m_outside = Outside(span);
}

const CLogListModel& CRowWindowSelection::Window() const {
    return *static_cast<const CLogListModel*>(model());
}

std::vector<RowSpan> CRowWindowSelection::SelectedSpans() const {
    std::vector<RowSpan> spans = m_outside;
    const int first = Window().WindowFirst();
    for (const QItemSelectionRange& r : selection())
        spans.push_back({first + r.top(), first + r.bottom()});
    // Sorting by first row lets one pass merge: a span starting at or before the previous end plus
    // one joins it, so 5..9 and 10..12 become 5..12.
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

std::vector<RowSpan> CRowWindowSelection::Outside(RowSpan span) const {
    const int first = Window().WindowFirst();
    // With an empty window, last is first - 1, and the two parts below together still cover the
    // whole span.
    const int last = first + Window().rowCount() - 1;
    std::vector<RowSpan> parts;
    if (span.first < first)
        parts.push_back({span.first, std::min(span.last, first - 1)});
    if (span.last > last)
        parts.push_back({std::max(span.first, last + 1), span.last});
    return parts;
}

void CRowWindowSelection::Remember() {
    const int first = Window().WindowFirst();
    // The window rows are converted with the WindowFirst in force before the layout change. A
    // current row that is already outside the window keeps its remembered value.
    m_moved = m_outside;
    for (const QItemSelectionRange& r : selection())
        m_moved.push_back({first + r.top(), first + r.bottom()});
    if (currentIndex().isValid())
        m_current = {first + currentIndex().row(), currentIndex().column()};
}

void CRowWindowSelection::Restore() {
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
    // Held only for this select, so the override does not clear the m_outside just rebuilt.
    const QScopedValueRollback restoring(m_restoring, true);
    QItemSelectionModel::select(inside, ClearAndSelect | Rows);
    // The remembered row becomes current only if the selection model lost its current index and
    // the row now lies in the window. NoUpdate leaves the restored selection as it is.
    if (!currentIndex().isValid() && m_current.row >= first && m_current.row <= last)
        setCurrentIndex(rows.index(m_current.row - first, m_current.column), NoUpdate);
}

void CRowWindowSelection::Forget() {
    m_outside.clear();
    m_moved.clear();
    // Row -1 is what CurrentRow reports as no current row.
    m_current = {-1, 0};
}

} // namespace qdl
