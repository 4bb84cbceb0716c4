/*
 * Shows the prompts with Qt dialogs parented to the given widget: messages go through the shared
 * message box, and the question box gets the same title and widening.
 */
#include "userprompts.h"

#include "messageboxtitle.h"
#include "settingsmessageboxes.h"

#include <QFileDialog>
#include <QMessageBox>

namespace qdl {

void QtUserPrompts::Message(const QString& text, MessageIcon icon) {
    ShowMessageBox(m_parent, text, icon);
}

bool QtUserPrompts::AskYesNo(const QString& text) {
    QMessageBox box(QMessageBox::Question, ProgramTitle(), text, QMessageBox::Yes | QMessageBox::No,
                    m_parent);
    WidenForTitle(box);
    // Closing the box without pressing Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

QString QtUserPrompts::OpenFileName(const QString& filter) {
    // An empty caption and directory leave both to Qt's defaults.
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}

QString QtUserPrompts::SaveFileName(const QString& defaultName, const QString& filter,
                                    const QString& defaultSuffix) {
    QFileDialog dialog(m_parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(defaultName);
    // A dialog that is rejected, or accepted with no file selected, yields an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace qdl
