/*
 * Implements the arrow pair that sits beside a line edit. Both buttons auto-repeat. An event
 * filter catches the edit's up and down keys. All three routes go through StepBy, which reads the
 * edit's text as an integer, adds the step in 64-bit, clamps the result to the range and writes
 * the text back only when it differs. As a result, the edit's change handling runs only on a real
 * change.
 */
#include "buddyspinbutton.h"

#include "settingsrules.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qdl {

BuddySpinButton::BuddySpinButton(QLineEdit* buddy, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // NoFocus leaves the keyboard focus in the buddy while the arrows are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    SetAccessibleNames(QStringLiteral("Increase"), QStringLiteral("Decrease"));
    // The arrows share the buddy's height, half each.
    const int side = std::max(8, buddy->sizeHint().height() / 2);
    m_up->setFixedWidth(side + 4);
    m_down->setFixedWidth(side + 4);
    setFixedHeight(buddy->sizeHint().height());
    connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
    buddy->installEventFilter(this);
}

void BuddySpinButton::SetRange(int low, int high) {
    m_low = low;
    // An inverted range collapses to its low end: SetRange(5, 2) gives a range of 5 to 5.
    m_high = std::max(low, high);
}

void BuddySpinButton::SetAccessibleNames(const QString& up, const QString& down) {
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}

void BuddySpinButton::StepBy(int steps) {
    // A disabled control ignores both the arrows and the keys.
    if (!isEnabled())
        return;
    // Adding in long long keeps INT_MAX + 1 from wrapping before the clamp. With a range of 0 to
    // 100, the text "100" plus 1 gives 101, which clamps back to 100. The text is unchanged, so
    // setText is not called.
    const long long value = static_cast<long long>(TextToInt(m_buddy->text())) + steps;
    const int next = static_cast<int>(std::clamp<long long>(value, m_low, m_high));
    const QString text = QString::number(next);
    if (text != m_buddy->text())
        m_buddy->setText(text);
}

bool BuddySpinButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qdl
