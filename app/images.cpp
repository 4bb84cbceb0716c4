/*
 * Maps a tool-bar image index and state, or a tree icon family and an open flag, to a drawing
 * name. It then loads that drawing through Picture at the fixed sizes from ids.
 */
#include "images.h"

#include "ids.h"
#include "pictures.h"

#include <QSize>

namespace qdl {

using namespace ids::mainframe;

QString ToolImageName(int image, ImageState state) {
    // The array order is the image index order used by callers, so index 3 is "settings".
    static const char* const names[kToolImageCount] = {"save",     "open", "print",
                                                       "settings", "read", "help"};
    // Out-of-range indexes give an empty name, which ToolImage turns into an empty picture.
    if (image < 0 || image >= kToolImageCount)
        return {};
    // For example, image 0 in the Hot state gives "tool-save-hot", and image 4 disabled gives
    // "tool-read-disabled".
    QString name = QStringLiteral("tool-") + QLatin1String(names[image]);
    if (state == ImageState::Hot)
        name += QStringLiteral("-hot");
    else if (state == ImageState::Disabled)
        name += QStringLiteral("-disabled");
    return name;
}

QPixmap ToolImage(int image, ImageState state) {
    // Past the last image the name is empty, and so is the picture.
    return Picture(ToolImageName(image, state), QSize(kToolImageSize, kToolImageSize));
}

QIcon ToolIcon(int image) {
    QIcon icon;
    if (image < 0 || image >= kToolImageCount)
        return icon;
    // The hot drawing goes into QIcon's Active mode, which Qt uses while the button is hovered or
    // active. The disabled drawing replaces Qt's own greying.
    icon.addPixmap(ToolImage(image, ImageState::Normal), QIcon::Normal);
    icon.addPixmap(ToolImage(image, ImageState::Hot), QIcon::Active);
    icon.addPixmap(ToolImage(image, ImageState::Disabled), QIcon::Disabled);
    return icon;
}

QString TreeImageName(IconPair pair, bool open) {
    QString family;
    switch (pair) {
    case IconPair::CarbonDioxide:
        family = QStringLiteral("co2");
        break;
    case IconPair::Probe:
        family = QStringLiteral("probe");
        break;
    case IconPair::Family590:
        family = QStringLiteral("590");
        break;
    }
    // For example, Probe with open true gives "tree-probe-open", and Family590 idle gives
    // "tree-590-idle".
    return QStringLiteral("tree-%1-%2")
        .arg(family, open ? QStringLiteral("open") : QStringLiteral("idle"));
}

QPixmap TreeImage(IconPair pair, bool open) {
    return Picture(TreeImageName(pair, open), QSize(kTreeIconWidth, kTreeIconHeight));
}

} // namespace qdl
