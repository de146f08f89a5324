// The program's pictures, drawn with QPainter at the size they are shown.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace bextu {

// The splash picture: a gradient with a stack of pages and the name "bexTU".
QPixmap TitlePicture(QSize size);
// The paging dialog's two alternating icons: scissors open (frame 0) and closed (frame 1).
QPixmap HasamiPicture(int frame, QSize size);
// Navigation button `index` (0..7) drawn raised or pressed.
QPixmap ArrowPicture(int index, bool pressed, QSize size);
// The eight navigation buttons drawn pressed, side by side in index order.
QPixmap BackArrowStrip(QSize size);
// The clip indicator: a paper clip.
QPixmap ClipPicture(QSize size);
// The search-hit indicator: a check mark.
QPixmap CheckPicture(QSize size);
// The program's icon, for every window.
QIcon AppIcon();

}  // namespace bextu
