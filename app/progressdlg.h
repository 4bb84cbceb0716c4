// The modeless "Loading..." window with its one progress bar, shown over the main window
// while a download runs.
#pragma once

#include "progresswindow.h"

#include <QDialog>
#include <QPointer>
#include <QProgressBar>

class QWidget;

namespace qdl {

class CProgressDlg final : public IProgressWindow {
public:
    explicit CProgressDlg(QWidget* owner) : m_owner(owner) {}
    ~CProgressDlg() override;

    bool Exists() const override { return !m_dialog.isNull(); }
    void Create() override;
    void SetRange(std::uint32_t low, std::uint32_t high) override;
    void SetPosition(std::uint32_t position) override;
    void Destroy() override;

    QDialog* Dialog() const { return m_dialog; }
    QProgressBar* Bar() const { return m_bar; }

private:
    QWidget* m_owner;
    QPointer<QDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    // The bar counts in int; ranges beyond it are scaled down.
    int m_shift = 0;
};

} // namespace qdl
