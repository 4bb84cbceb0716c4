// The arrow pair beside an edit (its buddy): each step sets the buddy's text to its
// integer value plus or minus one, kept within the range; the up and down keys in the
// buddy step too. The buddy's own change handler then does the rest.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace qdl {

class BuddySpinButton : public QWidget {
    Q_OBJECT
public:
    explicit BuddySpinButton(QLineEdit* buddy, QWidget* parent = nullptr);

    void SetRange(int low, int high);
    void StepBy(int steps);
    // What a screen reader calls the two arrows.
    void SetAccessibleNames(const QString& up, const QString& down);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_low = 0;
    int m_high = 100;
};

} // namespace qdl
