// The data list's table over a model that shows only a window of the segment's rows.
#pragma once

#include <QTableView>
#include <functional>

namespace qdl {

// The list's table: Ctrl+Home and Ctrl+End reach the first and last row of the segment,
// not only of the rows its model shows now.
class CRowWindowTable final : public QTableView {
public:
    using QTableView::QTableView;

    // Called whenever the table has laid out its rows and set its scroll bars.
    std::function<void()> geometriesUpdated;
    // Puts the selected rows on the clipboard.
    std::function<void()> copyRows;

    void selectAll() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;

private:
    bool m_focusing = false;
    // The last cursor move made the selection itself.
    mutable bool m_selected = false;
};

} // namespace qdl
