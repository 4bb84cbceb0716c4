// The settings dialogs' messages as modal boxes with an OK button.
#pragma once

#include "sessionhost.h"

#include <QPointer>
#include <QWidget>

namespace qdl {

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
