/*
 * Builds the fixed-size about box: the program picture beside the name and version, above one OK
 * button that accepts the dialog.
 */
#include "aboutdlg.h"

#include "ids.h"
#include "pictures.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace qdl::fetch {

// The same picture serves as the about box's 32-pixel image and as the main window's icon.
QIcon ProgramIcon() {
    return PictureIcon(QStringLiteral("fetchbench"));
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(ids::fetch::Name(ids::fetch::kDlgAbout).name);
    setWindowTitle(QStringLiteral("About Fetchbench"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("Fetchbench Version 1.0"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    setSizeGripEnabled(false);
    // layout() is the column made above; the fixed constraint pins the dialog to its size hint, so
    // it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace qdl::fetch
