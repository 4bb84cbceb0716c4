/*
 * Presents a FetchList as a flat table. Rows and cells come from the list, column titles come from
 * ColumnTitles, and Prepend is the one way rows are added.
 */
#include "fetchlistmodel.h"

namespace qdl::fetch {

FetchListModel::FetchListModel(QObject* parent) : QAbstractTableModel(parent) {}

void FetchListModel::Prepend(FetchBatch batch) {
    const int count = batch.RecordCount();
    // An empty batch returns before beginInsertRows, which needs the last row to be at or above
    // the first.
    if (count == 0)
        return;
    beginInsertRows({}, 0, count - 1);
    m_list.Prepend(std::move(batch));
    endInsertRows();
}

int FetchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_list.RowCount();
}

int FetchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant FetchListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return m_list.Cell(index.row(), index.column());
}

QVariant FetchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value gives an empty string for a section past the titles.
    return ColumnTitles().value(section);
}

} // namespace qdl::fetch
