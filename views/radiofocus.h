// Tab enters a group of radio buttons on its checked button, as keyboard users expect: only
// that button is in the Tab chain, the arrow keys move among the others (and check them).
#pragma once

class QButtonGroup;

namespace qdl {

// Keeps the group's focus policies in step with its checked button from now on.
void EnterRadioGroupOnChecked(QButtonGroup* group);

} // namespace qdl
