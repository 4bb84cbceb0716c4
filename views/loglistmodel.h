// The data list's model: it holds the row count and the column headers only; each cell's
// text is made from the dataset when the table asks for it.
//
// A table view keeps a record per row, so a segment of millions of samples would cost
// time and memory in proportion to its length. The model therefore shows a window of at
// most kWindowRows consecutive rows of the segment; the list moves the window as it
// scrolls. Segments that fit in the window are shown whole.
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

    static constexpr int kWindowRows = 16384;

    // The rows of a segment (the cells made from the dataset as it is now).
    void SetCells(std::unique_ptr<ListCells> cells);
    // The header texts stay as given until given again.
    void SetHeaders(const QStringList& headers);
    const QStringList& Headers() const { return m_headers; }
    const ListCells* Cells() const { return m_cells.get(); }

    // Rows of the whole segment, and the segment row that window row 0 stands for.
    int TotalRows() const;
    int WindowFirst() const { return m_first; }
    // Moves the window so it starts at first (kept within the segment). Persistent indexes
    // (current item, selection) keep their segment rows while these stay in the window;
    // those that fall out become invalid, the view keeps them itself.
    void MoveWindow(int first);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ListCells> m_cells;
    QStringList m_headers;
    int m_first = 0;
};

} // namespace qdl
