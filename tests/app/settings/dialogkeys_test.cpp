// Every settings dialog as keyboard and screen-reader users meet it: each control that
// takes focus has a name of its own (not its group's), Tab walks the controls column by
// column from top to bottom, the first focus is on the first field that can be typed into,
// and Tab enters a radio group on its checked button.
#include "dialogrig.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace qdl::testing {
namespace {

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

bool TakesTab(const QWidget* w, const QWidget* top) {
    return w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The dialog's Tab chain from its first focus, once round.
QList<QWidget*> TabChain(QWidget* dialog) {
    QList<QWidget*> chain;
    QWidget* first = dialog->focusWidget();
    QWidget* w = first;
    do {
        if (TakesTab(w, dialog) && w != dialog)
            chain << w;
        w = w->nextInFocusChain();
    } while (w && w != first && chain.size() < 200);
    return chain;
}

class DialogKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogKeys, EveryFocusableControlHasItsOwnName) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QString::fromLatin1(GetParam())));
    QDialog* dialog = rig.dialog.get();
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || w->focusPolicy() == Qt::NoFocus)
            continue;
        const QString name = AccessibleName(w);
        const std::string what =
            (w->metaObject()->className() + (" " + w->objectName())).toStdString();
        EXPECT_FALSE(name.isEmpty()) << what;
        if (auto* box = qobject_cast<QGroupBox*>(w->parentWidget())) {
            if (!qobject_cast<QRadioButton*>(w) && !qobject_cast<QAbstractButton*>(w)) {
                EXPECT_NE(name, box->title()) << what << " is named after its group";
            }
        }
    }
    // The spin arrows take no focus but are read out with the edit.
    for (const char* arrow : {"up", "down"})
        EXPECT_FALSE(
            AccessibleName(dialog->findChild<QWidget*>(QString::fromLatin1(arrow))).isEmpty());
    EXPECT_EQ(AccessibleName(rig.Find(dlg::kSampleRate)), QStringLiteral("Sampling Rate"));
    EXPECT_EQ(AccessibleName(rig.Find(dlg::kHighEdit)), QStringLiteral("High Alarm Limit"));
}

TEST_P(DialogKeys, TabFollowsTheLayoutFromTheFirstField) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QString::fromLatin1(GetParam())));
    QDialog* dialog = rig.dialog.get();
    dialog->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(dialog->focusWidget(), rig.Find(dlg::kSampleRate));

    const QList<QWidget*> chain = TabChain(dialog);
    ASSERT_GT(chain.size(), 5);
    // Down the column, or on to a column further right; once round, back to the top left.
    int backToStart = 0;
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        const QRect a(chain[i]->mapTo(dialog, QPoint()), chain[i]->size());
        const QRect b(chain[i + 1]->mapTo(dialog, QPoint()), chain[i + 1]->size());
        const bool down = b.center().y() >= a.top();
        const bool right = b.left() >= a.right();
        if (!down && !right)
            ++backToStart;
        EXPECT_TRUE(down || right || backToStart == 1)
            << chain[i]->objectName().toStdString() << " -> "
            << chain[i + 1]->objectName().toStdString();
    }
}

TEST_P(DialogKeys, TabEntersARadioGroupOnItsCheckedButton) {
    DialogRig rig;
    ASSERT_TRUE(rig.Open(QString::fromLatin1(GetParam())));
    QDialog* dialog = rig.dialog.get();
    for (const bool automatic : {false, true}) {
        rig.Click(automatic ? dlg::kStartAutomatic : dlg::kStartManual);
        const QList<QWidget*> chain = TabChain(dialog);
        auto* on = rig.Find(automatic ? dlg::kStartAutomatic : dlg::kStartManual);
        auto* off = rig.Find(automatic ? dlg::kStartManual : dlg::kStartAutomatic);
        EXPECT_TRUE(chain.contains(on));
        EXPECT_FALSE(chain.contains(off));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeys,
                         ::testing::Values("K63", "PHOTOPROBE", "590QX", "V7260", "590B"));

} // namespace
} // namespace qdl::testing
