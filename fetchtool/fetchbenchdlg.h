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
    // A question with Yes and No; true for Yes.
    using QuestionHandler = std::function<bool(const QString& text)>;

    explicit CFetchbenchDlg(QWidget* parent = nullptr);
    ~CFetchbenchDlg() override;

    void SetMessageHandler(MessageHandler handler) { m_showMessage = std::move(handler); }
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void SetQuestionHandler(QuestionHandler handler) { m_ask = std::move(handler); }
    void SetClock(FetchSession::Clock now);

    void OnOpen();
    void OnGetData();
    void OnExport();
    void ShowAbout();

    FetchSession& Session() { return m_session; }
    FetchListModel& Model() { return *m_model; }
    // Rows fetched since the last export (or since the start) that no export holds.
    bool HasUnexportedRows() const { return m_unexported; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    QuestionHandler m_ask;
    bool m_unexported = false;
};

} // namespace qdl::fetch
