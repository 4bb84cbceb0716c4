// The tool bar's button images and the instrument tree's model icons, from the suite's
// SVG drawings.
#pragma once

#include "modelcatalogue.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qdl {

// Tool bar images, in bitmap order: 0 save, 1 open, 2 print, 3 logger settings,
// 4 read logger data, 5 help.
inline constexpr int kToolImageCount = 6;

enum class ImageState { Normal, Hot, Disabled };

// The drawing behind an image and state ("tool-save-hot"); empty past the last image.
QString ToolImageName(int image, ImageState state);
// A 28-pixel image; a transparent one for a number past the last image.
QPixmap ToolImage(int image, ImageState state);
// The three states as one icon (hot is the icon's active mode).
QIcon ToolIcon(int image);

// The drawing behind a model family's tree icon ("tree-590-open").
QString TreeImageName(IconPair pair, bool open);
// The tree icon of a model family, idle or open (30 x 33 pixels).
QPixmap TreeImage(IconPair pair, bool open);

} // namespace qdl
