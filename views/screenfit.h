// Top-level windows that fit the screen they open on: a dialog whose contents are larger
// than the room on the screen (a small screen, a large scale factor) shows them in a scroll
// area instead of reaching past the screen's edge; one that fits keeps its layout and its
// fixed size.
#pragma once

#include <QSize>

class QDialog;
class QScrollArea;
class QWidget;

namespace qdl {

// The room a window may take on the screen of `near` (the primary screen without it):
// the available geometry less an allowance for the window manager's frame and title.
QSize AvailableRoom(const QWidget* near);

// Lays `body` (a widget with its own layout) into `dialog`, which has no layout yet. When
// the body's size hint fits `room`, the dialog takes exactly that size and cannot be
// resized (as a fixed layout would have it); otherwise the body sits in a frameless scroll
// area and the dialog opens at the room's size, resizable up to the body's size.
// Returns true when the body fitted.
bool FitDialogBody(QDialog* dialog, QWidget* body, QSize room);
bool FitDialogBody(QDialog* dialog, QWidget* body);

// Lays `body` into `window` (no layout yet) inside a frameless scroll area: nothing shows
// until the window is made smaller than the body's minimum, then scroll bars do.
QScrollArea* ScrollingBody(QWidget* window, QWidget* body);

// A resizable window's body in a scroll area (ScrollingBody), the window opening at the
// body's size or at the room on its screen, whichever is smaller.
void FitResizableBody(QWidget* window, QWidget* body);

// A fixed-size dialog offers no maximise button.
void ShowAsFixedDialog(QDialog* dialog);

} // namespace qdl
