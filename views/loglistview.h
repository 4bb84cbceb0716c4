// The "Data List" tab: every sample of the current segment as one row of a virtual list
// (number within the segment, time, one column per channel), printed 75 rows to a page.
#pragma once

#include "dataview.h"

#include <QStringList>

class QScrollBar;
class QTableView;

namespace qdl {

class CLogListModel;

class CLOGListView : public CDataView {
    Q_OBJECT
public:
    CLOGListView(ViewDocument doc, QWidget* parent);
    ~CLOGListView() override;

    void OnUpdate() override;
    void PrintTo(QPrinter& printer) override;

    // Null until the dataset first had samples to show.
    QTableView* List() const { return m_list; }
    // The scroll bar the user sees: it spans every row of the segment, while the list's
    // own (under it) spans only the rows its model shows now.
    QScrollBar* RowScrollBar() const { return m_rows; }
    // The selected rows of the segment as tab-separated text, the header line first; empty
    // without a selection.
    QString SelectedRowsText() const;
    // The Copy command (Ctrl+C): that text on the clipboard.
    void CopySelectedRows();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Brings the list in step with the document: created with its columns, headers and
    // font the first time there are samples, then sized and given the current row count.
    void Draw();
    void CreateList();
    // Keeps the row window around the top visible row, and the two scroll bars in step.
    void OnListScrolled();
    void OnRowBarMoved(int top);
    void KeepWindowAround(int top);
    void SyncRowBar();
    void PlaceRowBar();

    QTableView* m_list = nullptr;
    CLogListModel* m_model = nullptr;
    QScrollBar* m_rows = nullptr;
    bool m_syncing = false;
    bool m_painted = false;
};

} // namespace qdl
