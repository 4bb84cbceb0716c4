#include "numedit.h"

#include "settingsrules.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace qdl {
namespace {

// Only printable characters are judged; control characters belong to editing keys and
// shortcuts (Ctrl+C, Return for the default button).
bool Refused(const QString& typed) {
    for (QChar c : typed)
        if (c.isPrint() && !NumEditAccepts(c))
            return true;
    return false;
}

} // namespace

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    if (Refused(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (Refused(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

} // namespace qdl
