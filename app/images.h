// The tool bar's button images and the instrument tree's model icons, drawn in code.
#pragma once

#include "modelcatalogue.h"

#include <QIcon>
#include <QPixmap>

namespace qdl {

// Tool bar images, in bitmap order: 0 save, 1 open, 2 print, 3 logger settings,
// 4 read logger data, 5 help.
inline constexpr int kToolImageCount = 6;

enum class ImageState { Normal, Hot, Disabled };

// A 28-pixel image; a transparent one for a number past the last image.
QPixmap ToolImage(int image, ImageState state);
// The three states as one icon (hot is the icon's active mode).
QIcon ToolIcon(int image);

// The tree icon of a model family, idle or open (30 x 33 pixels).
QPixmap TreeImage(IconPair pair, bool open);

} // namespace qdl
