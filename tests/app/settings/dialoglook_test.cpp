// Every dialog of every model at the desktop's font: each visible control gets at least
// the room its text needs and lies inside the window, except what the PHOTOPROBE's
// pinned window cuts off on purpose. With QDL_DIALOG_SHOTS set to a folder, each dialog
// is also saved there as a PNG to look at.
#include "dialogrig.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>

namespace qdl::testing {
namespace {

class DialogLook : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogLook, EveryControlFitsItsText) {
    DialogRig rig;
    const QString model = QString::fromLatin1(GetParam());
    ASSERT_TRUE(rig.Open(model));
    QDialog* dialog = rig.dialog.get();
    QApplication::processEvents();
    const bool pinned = dialog->size() == QSize(dlg::kPinnedWidth, dlg::kPinnedHeight);

    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog))
            continue;
        // The spin button's arrows are drawn small on purpose.
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool judged = qobject_cast<QLabel*>(w) || (button && !button->text().isEmpty()) ||
                            qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w) ||
                            qobject_cast<QLineEdit*>(w);
        if (!judged)
            continue;
        const QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
        const QString what = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        if (pinned && !dialog->rect().contains(r))
            continue; // cut off by the pinned window, on purpose
        EXPECT_TRUE(dialog->rect().contains(r)) << what.toStdString();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << what.toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << what.toStdString();
    }

    const QByteArray shots = qgetenv("QDL_DIALOG_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shots));
        dialog->grab().save(QString::fromLocal8Bit(shots) + u'/' + model + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLook,
                         ::testing::Values("K63", "PHOTOPROBE", "590QX", "V7260", "590B"));

} // namespace
} // namespace qdl::testing
