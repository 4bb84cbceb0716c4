// The settings dialogs' messages as modal boxes with an OK button.
#pragma once

#include "sessionhost.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QMessageBox;

namespace qdl {

// The program's name as message boxes show it in their title.
inline QString ProgramTitle() {
    return QStringLiteral("Quorvane Datalogger");
}

// A box with the program's name as title, made wide enough that the title is not cut
// short by the window manager even for a one-word message.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, const QString& text, MessageIcon icon);

// A modal box with the program's name as title, the icon that goes with the message and
// an OK button; the main window's messages use it too.
void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon);

class SettingsMessageBoxes : public IMessageSink {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    void ShowMessage(const QString& text, MessageIcon icon) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace qdl
