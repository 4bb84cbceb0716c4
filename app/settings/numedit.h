// The numeric edit of the settings dialogs (sampling rate and alarm limits): typed
// characters other than digits, "-", "." and backspace are dropped. Editing keys and
// shortcuts pass, and whatever arrives otherwise is rewritten by the dialog's handlers.
#pragma once

#include <QLineEdit>

namespace qdl {

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace qdl
