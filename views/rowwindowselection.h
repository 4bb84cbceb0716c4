// The data list's selection in segment rows, over a model that shows only a window of them.
#pragma once

#include <QItemSelectionModel>
#include <vector>

namespace qdl {

class CLogListModel;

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
    CRowWindowSelection(CLogListModel* model, QObject* parent);

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override;
    void reset() override;

    // The current row in segment rows, also while it is outside the window; -1 if none.
    int CurrentRow() const;
    // Makes a row outside the window the current one; it becomes current in the selection
    // model when the window reaches it.
    void SetCurrentRow(int row) { m_current = {row, 0}; }
    // Selects the segment rows of span alone, also where they lie outside the window.
    void SelectRowSpan(RowSpan span);

    const CLogListModel& Window() const;
    // Every selected segment row, inside the window or not, as sorted spans that neither
    // overlap nor touch.
    std::vector<RowSpan> SelectedSpans() const;

private:
    // The parts of span that lie outside the window.
    std::vector<RowSpan> Outside(RowSpan span) const;
    void Remember();
    void Restore();
    void Forget();

    struct Cell {
        int row;
        int column;
    };
    std::vector<RowSpan> m_outside;
    std::vector<RowSpan> m_moved;
    Cell m_current{-1, 0};
    bool m_restoring = false;
};

} // namespace qdl
