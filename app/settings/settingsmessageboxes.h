// The settings dialogs' messages as modal boxes with an OK button.
#pragma once

#include "sessionhost.h"

#include <QPointer>
#include <QWidget>

namespace qdl {

class SettingsMessageBoxes : public IMessageSink {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    void ShowMessage(const QString& text, MessageIcon icon) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace qdl
