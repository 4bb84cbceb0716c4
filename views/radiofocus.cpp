#include "radiofocus.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace qdl {

namespace {

void PlaceRadioTabStop(QButtonGroup* group) {
    const QAbstractButton* checked = group->checkedButton();
    for (QAbstractButton* b : group->buttons())
        // With none checked every button stays a Tab stop, so the group can be reached.
        b->setFocusPolicy(!checked || b == checked ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void EnterRadioGroupOnChecked(QButtonGroup* group) {
    PlaceRadioTabStop(group);
    QObject::connect(group, &QButtonGroup::buttonToggled, group,
                     [group] { PlaceRadioTabStop(group); });
}

} // namespace qdl
