// The program's pictures, drawn at start-up so no image files ship.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vertora {

// A rising bar chart on a blue tile.
QIcon ApplicationIcon();
// The about box picture, drawn to fill `size`.
QPixmap AboutPicture(QSize size);

}  // namespace vertora
