// The read-out window over the graph: channel, time, number and value of the sample under
// the crosshair, in the channel's colour on the graph's background.
#pragma once

#include <QFrame>

class QLabel;

namespace qdl {

class CCursorTextDlg : public QFrame {
    Q_OBJECT
public:
    explicit CCursorTextDlg(QWidget* parent);

    void SetTexts(const QString& channel, const QString& time, const QString& number,
                  const QString& value);
    void SetColours(const QColor& text, const QColor& background);

    QString Text(int id) const;

signals:
    // The left button was released over the window.
    void released();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_channel = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_number = nullptr;
    QLabel* m_value = nullptr;
};

} // namespace qdl
