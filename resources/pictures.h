// The suite's pictures, drawn as SVG and built into the programs (":/pictures/NAME.svg").
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace qdl {

// The drawing NAME (without ".svg") rendered at SIZE in device-independent pixels, sharp
// on the screen with the highest pixel ratio. A name that is not in the set gives a
// transparent picture of that size. Rendered pictures are cached.
QPixmap Picture(const QString& name, QSize size);

// The drawing as an icon that scales to whatever size a window shows it at.
QIcon PictureIcon(const QString& name);

} // namespace qdl
