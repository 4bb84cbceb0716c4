/*
 * Fits a dialog's or window's body to the room on its screen. AvailableRoom takes the screen's
 * available area less a frame allowance. FitDialogBody compares the body's size hint with that
 * room: a body that fits goes straight into a fixed-size layout, and one that does not goes
 * through ScrollingBody with the dialog bounded by the room. FitResizableBody always uses the
 * scroll area. Each function installs a layout, so the window must not have one yet.
 */
#include "screenfit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace qdl {

namespace {

// What a window manager's frame typically takes around a window, in logical pixels.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

} // namespace

QSize AvailableRoom(const QWidget* near) {
    // The widget's own screen comes first, then the primary screen; with no screen at all the room
    // is unbounded, so nothing gets cut.
    QScreen* screen = nullptr;
    if (near)
        screen = near->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QSize available = screen->availableGeometry().size();
    // std::max(1, …) keeps the room positive on a screen smaller than the frame allowance.
    return {std::max(1, available.width() - kFrameWidth),
            std::max(1, available.height() - kFrameHeight)};
}

bool FitDialogBody(QDialog* dialog, QWidget* body, QSize room) {
    // Each side takes the larger of the preferred and minimum sizes, so a layout whose minimum
    // exceeds its hint is not squeezed.
    const QSize hint = body->sizeHint().expandedTo(body->minimumSizeHint());
    if (hint.width() <= room.width() && hint.height() <= room.height()) {
        auto* outer = new QVBoxLayout(dialog);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(body);
        // SetFixedSize makes the dialog take exactly the layout's size and refuse resizing.
        outer->setSizeConstraint(QLayout::SetFixedSize);
        ShowAsFixedDialog(dialog);
        return true;
    }
    QScrollArea* scroll = ScrollingBody(dialog, body);
    // Room for the scroll bars that the short side brings.
    const int bar = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // Example: hint 600x900, room 1000x700, bar 16 gives full 616x916 as the maximum. The minimum
    // is min(616, min(1000, 200)) = 200 by min(916, min(700, 150)) = 150, and the dialog opens at
    // 616x700.
    const QSize full = hint + QSize(bar, bar);
    dialog->setMaximumSize(full);
    dialog->setMinimumSize(std::min(full.width(), std::min(room.width(), 200)),
                           std::min(full.height(), std::min(room.height(), 150)));
    dialog->resize(full.boundedTo(room));
    return false;
}

QScrollArea* ScrollingBody(QWidget* window, QWidget* body) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("fitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The controls inside take the focus, not the area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return scroll;
}

bool FitDialogBody(QDialog* dialog, QWidget* body) {
    return FitDialogBody(dialog, body, AvailableRoom(dialog->parentWidget()));
}

void FitResizableBody(QWidget* window, QWidget* body) {
    ScrollingBody(window, body);
    const QSize hint = body->sizeHint().expandedTo(body->minimumSizeHint());
    // Without a parent the window's own screen is measured.
    window->resize(
        hint.boundedTo(AvailableRoom(window->parentWidget() ? window->parentWidget() : window)));
}

void ShowAsFixedDialog(QDialog* dialog) {
    // Dropping the maximise, minimise and help hints and forcing CustomizeWindowHint leaves only
    // the title, system menu and close button.
    dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowMaximizeButtonHint &
                            ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint) |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

} // namespace qdl
