// The list of records for a view: each cell is formatted when the view asks for it, so a
// whole memory (67 584 rows) lists at once.
#pragma once

#include "fetchrecords.h"

#include <QAbstractTableModel>

namespace qdl::fetch {

class FetchListModel : public QAbstractTableModel {
public:
    explicit FetchListModel(QObject* parent = nullptr);

    // Puts the batch on top; the rows already listed move down below it.
    void Prepend(FetchBatch batch);
    const FetchList& List() const { return m_list; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    FetchList m_list;
};

} // namespace qdl::fetch
