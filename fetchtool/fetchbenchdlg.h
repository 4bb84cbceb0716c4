// Fetchbench's one window: open a port by number, fetch a 590QX's header and memory, read
// the header's settings and every record, export the list.
#pragma once

#include "fetchlink.h"
#include "fetchlistmodel.h"
#include "fetchsession.h"
#include "qttimerhost.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace qdl::fetch {

class CFetchbenchDlg : public QDialog, IFetchHost {
public:
    // A message for the user: a modal box by default.
    using MessageHandler = std::function<void(const QString& text, const QString& details)>;
    // Asks for the export's file name, proposing one; empty when cancelled.
    using FileChooser = std::function<QString(const QString& proposed)>;

    explicit CFetchbenchDlg(QWidget* parent = nullptr);
    ~CFetchbenchDlg() override;

    void SetMessageHandler(MessageHandler handler) { m_showMessage = std::move(handler); }
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetClock(FetchSession::Clock now);

    void OnOpen();
    void OnGetData();
    void OnExport();
    void ShowAbout();

    FetchSession& Session() { return m_session; }
    FetchListModel& Model() { return *m_model; }

private:
    // IFetchHost
    std::size_t Write(std::span<const std::uint8_t> frame) override { return m_link.Write(frame); }
    void ShowMessage(const QString& text) override { m_showMessage(text, {}); }
    void ShowHeaderText(const QString& text) override;
    void SetProgressRange(int low, int high) override;
    void SetProgress(int position) override;
    void ListBuilt(FetchBatch batch, FetchEnd end) override;

    void BuildControls();
    QString ChooseFileWithDialog(const QString& proposed);

    FetchListModel* m_model = nullptr;
    QtTimerHost m_timers;
    FetchSession::Clock m_now;
    FetchSession m_session;
    // Declared last: its reader is joined before the rest goes.
    FetchLink m_link;

    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_statusEdit = nullptr;
    QProgressBar* m_progress = nullptr;
    QPlainTextEdit* m_headerEdit = nullptr;
    QTableView* m_list = nullptr;

    MessageHandler m_showMessage;
    FileChooser m_chooseFile;
};

} // namespace qdl::fetch
