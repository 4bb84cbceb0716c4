// Every settings dialog and Fetchbench on the screen the test runs on (ctest runs this on
// a 1280 x 860 screen at scale 1 and 2 and on an 800 x 600 one): the window fits the
// screen's available area, and every control is either inside the window or inside the
// scroll area that carries the dialog's body (reachable by scrolling).
#include "dialogrig.h"
#include "fetchbenchdlg.h"
#include "screenfit.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace qdl::testing {
namespace {

void ExpectFitsScreen(QWidget* window, const QString& what) {
    const QSize room = AvailableRoom(window);
    EXPECT_LE(window->width(), room.width()) << what.toStdString();
    EXPECT_LE(window->height(), room.height()) << what.toStdString();
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("fitScroll"));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(window) || b->objectName() == QStringLiteral("up") ||
            b->objectName() == QStringLiteral("down"))
            continue;
        const bool inWindow = window->rect().contains(QRect(b->mapTo(window, QPoint()), b->size()));
        const bool scrolls = scroll && scroll->widget()->isAncestorOf(b);
        EXPECT_TRUE(inWindow || scrolls) << what.toStdString() << ": " << b->text().toStdString();
    }
}

class DialogFit : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogFit, FitsTheScreen) {
    DialogRig rig;
    const QString model = QString::fromLatin1(GetParam());
    ASSERT_TRUE(rig.Open(model));
    QApplication::processEvents();
    ExpectFitsScreen(rig.dialog.get(), model);
    // Where it fits, it keeps its fixed size and layout; where not, the OK button is
    // reached by scrolling.
    const QSize room = AvailableRoom(rig.dialog.get());
    auto* scroll = rig.dialog->findChild<QScrollArea*>(QStringLiteral("fitScroll"));
    if (scroll) {
        const QSize body = scroll->widget()->sizeHint();
        EXPECT_TRUE(body.width() > room.width() || body.height() > room.height());
        scroll->ensureWidgetVisible(rig.Find(dlg::kOk));
        auto* ok = rig.Find(dlg::kOk);
        EXPECT_TRUE(scroll->viewport()->rect().contains(
            QRect(ok->mapTo(scroll->viewport(), QPoint()), ok->size())));
    } else {
        EXPECT_EQ(rig.dialog->minimumSize(), rig.dialog->maximumSize());
    }
    if (const QByteArray shots = qgetenv("QDL_DIALOG_SHOTS"); !shots.isEmpty())
        rig.dialog->grab().save(QString::fromLocal8Bit(shots) + u'/' + model + "-fit.png");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFit, ::testing::Values("K63", "590QX", "V7260", "590B"));

TEST(FetchbenchFit, OpensWithinTheScreen) {
    fetch::CFetchbenchDlg dialog;
    dialog.show();
    QApplication::processEvents();
    ExpectFitsScreen(&dialog, QStringLiteral("Fetchbench"));
}

} // namespace
} // namespace qdl::testing
