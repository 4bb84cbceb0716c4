/*
 * Builds and drives a modeless dialog that holds one progress bar. It appears over the middle of
 * its owner's window and is deleted later through the event loop. Create makes the dialog only
 * once. SetRange picks a right shift so that 32-bit ranges fit the bar's int, and SetPosition
 * applies the same shift, so SetRange has to come before the positions. The dialog and the bar are
 * held in guarded pointers, so closing the window deletes it through WA_DeleteOnClose and leaves
 * the setters with nothing to change.
 */
#include "progressdlg.h"

#include "ids.h"

#include <QDialog>
#include <QProgressBar>
#include <QVBoxLayout>
#include <limits>

namespace qdl {

using namespace ids::mainframe;

CProgressDlg::~CProgressDlg() {
    Destroy();
}

void CProgressDlg::Create() {
    // Calling Create again while the dialog exists keeps the one already shown.
    if (m_dialog)
        return;
    auto* dialog =
        new QDialog(m_owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(WindowName(kDlgProgress).name);
    dialog->setWindowTitle(QStringLiteral("Loading..."));
    dialog->setModal(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* bar = new QProgressBar(dialog);
    bar->setObjectName(ControlName(kCtlProgressBar).name);
    bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(bar);
    // The height is the bar's hint plus the 8-pixel top and bottom margins.
    dialog->resize(320, bar->sizeHint().height() + 16);
    if (m_owner) {
        // Over the middle of the owner's window.
        const QPoint centre = m_owner->mapToGlobal(m_owner->rect().center());
        dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
    }
    m_dialog = dialog;
    m_bar = bar;
    dialog->show();
}

void CProgressDlg::SetRange(std::uint32_t low, std::uint32_t high) {
    m_shift = 0;
    // For example, high = 4294967295 is above 2147483647, so the shift becomes 1 and the bar's top
    // is 2147483647. Low is shifted by the same amount.
    while ((static_cast<std::uint64_t>(high) >> m_shift) >
           static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        ++m_shift;
    if (m_bar)
        m_bar->setRange(static_cast<int>(low >> m_shift), static_cast<int>(high >> m_shift));
}

void CProgressDlg::SetPosition(std::uint32_t position) {
    if (m_bar)
        m_bar->setValue(static_cast<int>(position >> m_shift));
}

void CProgressDlg::Destroy() {
    if (m_dialog) {
        QDialog* dialog = m_dialog;
        // The pointers are cleared first so that Exists reports false at once, while the dialog
        // itself goes only when the event loop reaches its deferred deletion.
        m_dialog = nullptr;
        m_bar = nullptr;
        dialog->hide();
        dialog->deleteLater();
    }
}

} // namespace qdl
