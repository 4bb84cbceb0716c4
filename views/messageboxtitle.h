// Message boxes as wide as their title: a window manager cuts a title wider than its window
// short ("Quorv…ogger"), which a box with a one-line message easily is.
#pragma once

class QMessageBox;

namespace qdl {

// Widens the box, before it is shown, so its whole title fits in its title bar.
void WidenForTitle(QMessageBox& box);

} // namespace qdl
