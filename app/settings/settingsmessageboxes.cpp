#include "settingsmessageboxes.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace qdl {

void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon) {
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
    QMessageBox box(boxIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

void SettingsMessageBoxes::ShowMessage(const QString& text, MessageIcon icon) {
    ShowMessageBox(m_parent, text, icon);
}

} // namespace qdl
