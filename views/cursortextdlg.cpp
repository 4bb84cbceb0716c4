/*
 * Builds a small boxed panel of four rows, each a caption and a value label, and lets other code
 * fill it. SetTexts writes all four values in one call. SetColours sets the text and background
 * through the palette. Text reads one value back by its read-out id. A left-button release over
 * the panel is passed on as the released signal.
 */
#include "cursortextdlg.h"

#include "ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace qdl {

CCursorTextDlg::CCursorTextDlg(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CCursorTextDlg"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QFont font;
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    setFont(font);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Each row pairs a right-aligned caption with an empty value label named after the id, so the
    // value labels can be found by object name; only the value label is returned.
    auto row = [&](int r, const QString& caption, ids::graph::Name id) {
        auto* name = new QLabel(caption, this);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* text = new QLabel(this);
        text->setObjectName(id.name);
        grid->addWidget(name, r, 0);
        grid->addWidget(text, r, 1);
        return text;
    };
    m_channel = row(0, QStringLiteral("Channel:"), ids::graph::kReadoutChannel);
    m_time = row(1, QStringLiteral("Time:"), ids::graph::kReadoutTime);
    m_number = row(2, QStringLiteral("No.:"), ids::graph::kReadoutNumber);
    m_value = row(3, QStringLiteral("Value:"), ids::graph::kReadoutValue);
    grid->setColumnStretch(1, 1);
    // The position and size are fixed constants, not left to a layout in the parent.
    setGeometry(ids::graph::kReadoutX, ids::graph::kReadoutY, ids::graph::kReadoutWidth,
                ids::graph::kReadoutHeight);
}

void CCursorTextDlg::SetTexts(const QString& channel, const QString& time, const QString& number,
                              const QString& value) {
    m_channel->setText(channel);
    m_time->setText(time);
    m_number->setText(number);
    m_value->setText(value);
}

void CCursorTextDlg::SetColours(const QColor& text, const QColor& background) {
    QPalette pal = palette();
    // Window is the background, filled because auto-fill is on; WindowText is the text colour the
    // labels inherit.
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
}

QString CCursorTextDlg::Text(int id) const {
    const QLabel* label = nullptr;
    switch (id) {
    case ids::graph::kReadoutChannel:
        label = m_channel;
        break;
    case ids::graph::kReadoutTime:
        label = m_time;
        break;
    case ids::graph::kReadoutNumber:
        label = m_number;
        break;
    case ids::graph::kReadoutValue:
        label = m_value;
        break;
    default:
        break;
    }
    // An id that matches none of the four rows gives an empty string.
    return label ? label->text() : QString();
}

void CCursorTextDlg::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit released();
}

} // namespace qdl
