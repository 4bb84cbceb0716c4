#include "messageboxtitle.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace qdl {

namespace {

// The title bar's own buttons and icon beside the title, and its bolder font.
constexpr int kTitleBarExtras = 140;

} // namespace

void WidenForTitle(QMessageBox& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) * 6 / 5 + kTitleBarExtras;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace qdl
