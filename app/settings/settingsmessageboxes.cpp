/*
 * Maps the program's message icons to Qt's and builds or runs modal OK boxes titled with the
 * program's name; SettingsMessageBoxes sends a sink's messages to the same box.
 */
#include "settingsmessageboxes.h"

#include "messageboxtitle.h"

#include <QMessageBox>

namespace qdl {

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text,
                                            MessageIcon icon) {
    // Plain keeps NoIcon; Error maps to Qt's Critical icon.
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case MessageIcon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case MessageIcon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case MessageIcon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case MessageIcon::Plain:
        break;
    }
    auto box =
        std::make_unique<QMessageBox>(boxIcon, ProgramTitle(), text, QMessageBox::Ok, parent);
    WidenForTitle(*box);
    return box;
}

void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon) {
    // The box lives only for this statement: the unique_ptr temporary deletes it once exec
    // returns.
    MakeMessageBox(parent, text, icon)->exec();
}

void SettingsMessageBoxes::ShowMessage(const QString& text, MessageIcon icon) {
    // m_parent is a QPointer, so a deleted parent leaves the box with no parent.
    ShowMessageBox(m_parent, text, icon);
}

} // namespace qdl
