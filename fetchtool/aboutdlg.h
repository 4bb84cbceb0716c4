// The about box: the program's icon, name and version.
#pragma once

#include <QDialog>

namespace qdl::fetch {

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The program icon, big and small.
QIcon ProgramIcon();

} // namespace qdl::fetch
