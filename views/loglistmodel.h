// The data list's model: it holds the row count and the column headers only; each cell's
// text is made from the dataset when the table asks for it.
#pragma once

#include "listcells.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

namespace qdl {

class CLogListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows of a segment (the cells made from the dataset as it is now).
    void SetCells(std::unique_ptr<ListCells> cells);
    // The header texts stay as given until given again.
    void SetHeaders(const QStringList& headers);
    const QStringList& Headers() const { return m_headers; }
    const ListCells* Cells() const { return m_cells.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ListCells> m_cells;
    QStringList m_headers;
};

} // namespace qdl
