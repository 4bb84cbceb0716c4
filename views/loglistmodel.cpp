#include "loglistmodel.h"

#include <algorithm>
#include <limits>

namespace qdl {

namespace {

int RowsOf(const ListCells* cells) {
    if (!cells)
        return 0;
    // A table view counts rows in an int.
    return static_cast<int>(
        std::min<std::uint32_t>(cells->RowCount(), std::numeric_limits<int>::max()));
}

} // namespace

void CLogListModel::SetCells(std::unique_ptr<ListCells> cells) {
    const bool sameShape =
        RowsOf(m_cells.get()) == RowsOf(cells.get()) &&
        (m_cells ? m_cells->ColumnCount() : 0) == (cells ? cells->ColumnCount() : 0);
    if (!sameShape)
        beginResetModel();
    m_cells = std::move(cells);
    if (!sameShape) {
        m_first = 0;
        endResetModel();
        return;
    }
    // Same rows and columns (a unit or a value changed): keep the scroll position and
    // selection, the visible cells are asked again.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void CLogListModel::SetHeaders(const QStringList& headers) {
    m_headers = headers;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int CLogListModel::TotalRows() const {
    return RowsOf(m_cells.get());
}

void CLogListModel::MoveWindow(int first) {
    const int rows = rowCount();
    first = std::clamp(first, 0, TotalRows() - rows);
    const int shift = first - m_first;
    if (shift == 0)
        return;
    // A layout change rather than a reset, so the view's current row, selection and
    // anchor follow their samples instead of staying on the same window row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) {
        const int row = i.row() - shift;
        after.append(row >= 0 && row < rows ? index(row, i.column()) : QModelIndex());
    }
    m_first = first;
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CLogListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::min(RowsOf(m_cells.get()), kWindowRows);
}

int CLogListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_cells ? 0 : m_cells->ColumnCount();
}

QVariant CLogListModel::data(const QModelIndex& index, int role) const {
    if (!m_cells || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_cells->Text(static_cast<std::uint32_t>(m_first + index.row()), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CLogListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

} // namespace qdl
