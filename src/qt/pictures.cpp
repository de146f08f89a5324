/*
 * Paints the program's pictures with QPainter at whatever size is asked. The functions at the end
 * each start from a transparent pixmap and mostly lay a 32 x 32 grid over it, in which the shared
 * helpers draw symbols, pages, clip and scissors. Button faces and the title's background are
 * drawn in pixels instead. The grid changes the painter's transform, so code that goes on in
 * pixels afterwards must save and restore the painter around it.
 */
#include "qt/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace bextu {
namespace {

// Must match the symbols of DrawButtonSymbol, indices 0 to 7, where 7 is reached through its
// default case.
constexpr int kButtonCount = 8;

QPixmap Blank(QSize size) {
  // A painter cannot work on a null pixmap, so each side is at least 1: 200 x 0 becomes 200 x 1.
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  // A new pixmap's content is undefined until it is filled.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// Maps a 32 x 32 drawing grid onto `area`, keeping the aspect ratio.
void UseGrid(QPainter& p, const QRectF& area) {
  // The shorter side sets the scale and the rest becomes margin: an area of 64 x 48 gives side 48,
  // scale 1.5 and 8 pixels free at left and right.
  const double side = std::min(area.width(), area.height());
  p.translate(area.center().x() - side / 2, area.center().y() - side / 2);
  p.scale(side / 32.0, side / 32.0);
}

// The wire of a paper clip, upright in a box 12 wide and about 30 high.
QPainterPath ClipWire() {
  // One continuous line: down at x 3, round the small bottom to x 9, up and over the top to x 0,
  // down and round the wide bottom to x 12. Each straight piece ends where the next arc starts,
  // since arcTo would otherwise add a connecting line.
  QPainterPath path(QPointF(3, 9));
  path.lineTo(3, 21);
  path.arcTo(QRectF(3, 18, 6, 6), 180, 180);
  path.lineTo(9, 4);
  path.arcTo(QRectF(0, -0.5, 9, 9), 0, 180);
  path.lineTo(0, 24);
  path.arcTo(QRectF(0, 18, 12, 12), 180, 180);
  path.lineTo(12, 8);
  return path;
}

// A paper clip, tilted, filling the 32 x 32 grid.
void DrawClip(QPainter& p) {
  p.save();
  // Transforms apply to the wire from the last to the first: its middle (6, 15) moves to the
  // origin, is scaled and turned there, and lands on the grid's centre.
  p.translate(16, 16);
  p.rotate(32);
  p.scale(0.85, 0.85);
  p.translate(-6, -15);
  const QPainterPath wire = ClipWire();
  p.setBrush(Qt::NoBrush);
  // Three strokes from wide to narrow: the dark one, 2.6 wide, shows 0.55 on each side of the 1.5
  // wide metal, and a thin highlight goes on top.
  p.setPen(QPen(QColor(40, 48, 60), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(wire);
  p.setPen(QPen(QColor(150, 165, 185), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(wire);
  p.setPen(QPen(QColor(235, 240, 248), 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(wire.translated(-0.35, -0.35));
  p.restore();
}

QPolygonF Triangle(double tipX, double baseX) {
  // The tip's side decides the direction: tip 5 with base 15 points left, tip 22 with base 11
  // points right.
  return QPolygonF({QPointF(tipX, 16), QPointF(baseX, 8.5), QPointF(baseX, 23.5)});
}

QPolygonF Arrow(bool left) {
  QPolygonF a({QPointF(6, 16), QPointF(14, 8), QPointF(14, 13), QPointF(26, 13), QPointF(26, 19),
               QPointF(14, 19), QPointF(14, 24)});
  if (!left) {
    // Mirrors about the grid's middle: the tip moves from x 6 to 26 and the tail from 26 to 6.
    for (QPointF& pt : a) pt.setX(32 - pt.x());
  }
  return a;
}

// The symbol of navigation button `index` in the 32 x 32 grid.
void DrawButtonSymbol(QPainter& p, int index) {
  p.setPen(QPen(QColor(20, 20, 30), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(30, 40, 70));
  switch (index) {
    case 0:
      p.drawPolygon(Triangle(5, 15));
      p.drawPolygon(Triangle(15, 25));
      break;
    case 1:
      p.drawPolygon(Triangle(10, 21));
      break;
    case 2:
      p.drawPolygon(Triangle(22, 11));
      break;
    case 3:
      p.drawPolygon(Triangle(17, 7));
      p.drawPolygon(Triangle(27, 17));
      break;
    case 4:
      p.drawRect(QRectF(10, 10, 12, 12));
      break;
    case 5:
      p.drawPolygon(Arrow(true));
      break;
    case 6:
      p.drawPolygon(Arrow(false));
      break;
    default:
      DrawClip(p);
      break;
  }
}

// A button face with its bevel in `r`, raised or pressed.
void DrawButton(QPainter& p, const QRect& r, int index, bool pressed) {
  QLinearGradient face(r.topLeft(), r.bottomLeft());
  face.setColorAt(0, pressed ? QColor(196, 198, 204) : QColor(242, 243, 246));
  face.setColorAt(1, pressed ? QColor(214, 216, 222) : QColor(200, 203, 210));
  p.fillRect(r, face);
  // Pressing swaps the light and dark edges, which makes the face look sunken.
  const QColor light = pressed ? QColor(90, 92, 100) : QColor(255, 255, 255);
  const QColor dark = pressed ? QColor(255, 255, 255) : QColor(70, 72, 80);
  const QColor lightInner = pressed ? QColor(140, 142, 150) : QColor(250, 250, 252);
  const QColor darkInner = pressed ? QColor(236, 236, 240) : QColor(140, 142, 150);
  // QRect's right and bottom are the last pixels inside: a face 24 wide from 0 has x1 = 23.
  const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
  p.setPen(light);
  p.drawLine(x0, y0, x1 - 1, y0);
  p.drawLine(x0, y0, x0, y1 - 1);
  p.setPen(dark);
  p.drawLine(x0, y1, x1, y1);
  p.drawLine(x1, y0, x1, y1);
  p.setPen(lightInner);
  p.drawLine(x0 + 1, y0 + 1, x1 - 2, y0 + 1);
  p.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 2);
  p.setPen(darkInner);
  p.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
  p.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
  // The symbol keeps 3 pixels clear of the edge, beyond the two bevel lines, and moves one pixel
  // right and down when pressed.
  p.save();
  const QRectF inner =
      QRectF(r).adjusted(3, 3, -3, -3).translated(pressed ? 1 : 0, pressed ? 1 : 0);
  UseGrid(p, inner);
  DrawButtonSymbol(p, index);
  p.restore();
}

// A stack of three pages with lines of text, in the 32 x 32 grid.
void DrawPageStack(QPainter& p) {
  const QColor paper[] = {QColor(200, 210, 225), QColor(225, 232, 242), QColor(252, 252, 250)};
  // Drawn from back to front, turned by -10, -4 and 2 degrees, so that the lightest page lies on
  // top and only it needs text.
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(16, 16);
    p.rotate(-10 + 6 * i);
    p.translate(-10 + 1.5 * i, -13 + 1.2 * i);
    p.setPen(QPen(QColor(40, 50, 80), 0.6));
    p.setBrush(paper[i]);
    p.drawRect(QRectF(0, 0, 19, 25));
    if (i == 2) {
      p.setPen(QPen(QColor(90, 110, 150), 0.9));
      for (int line = 0; line < 7; ++line) {
        const double y = 4 + line * 2.8;
        p.drawLine(QPointF(3, y), QPointF(line % 3 == 2 ? 11 : 16, y));
      }
    }
    p.restore();
  }
}

// Scissors pointing right, blades opened by `halfAngle` degrees, in the 32 x 32 grid.
void DrawScissors(QPainter& p, double halfAngle) {
  const QPointF pivot(18, 16);
  const double a = halfAngle * std::numbers::pi / 180.0;
  const QColor handle[] = {QColor(200, 40, 40), QColor(40, 80, 190)};
  for (int side = 0; side < 2; ++side) {
    // y grows downward, so -1 is the blade that rises.
    const double sy = side == 0 ? -1 : 1;
    const QPointF d(std::cos(a), sy * std::sin(a));
    // `d` turned by a quarter, still of length 1; 1.8 to either side makes the blade 3.6 wide at
    // its base.
    const QPointF n(-d.y(), d.x());
    // At 26 degrees the rising tip is near (29.7, 10.3), at 5 degrees near (31, 14.9).
    const QPointF tip = pivot + 13 * d;
    // The handle of the blade that rises lies below the axis, and the other way round.
    const QPointF ring = pivot - 8.5 * d - QPointF(0, sy * 4.2);
    p.setPen(QPen(handle[side], 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, ring + QPointF(2.5, 0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring, 4.0, 3.4);
    const QPolygonF blade({pivot - 2.0 * d + 1.8 * n, tip, pivot - 2.0 * d - 1.8 * n});
    p.setPen(QPen(QColor(50, 55, 65), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient steel(pivot + 1.8 * n, pivot - 1.8 * n);
    steel.setColorAt(0, QColor(245, 247, 250));
    steel.setColorAt(1, QColor(140, 148, 160));
    p.setBrush(steel);
    p.drawPolygon(blade);
  }
  // The pivot comes last, to cover the crossing of both blades.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 70));
  p.drawEllipse(pivot, 1.3, 1.3);
}

}  // namespace

QPixmap TitlePicture(QSize size) {
  QPixmap pixmap = Blank(size);
  const QRectF r = pixmap.rect();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(r.topLeft(), r.bottomRight());
  sky.setColorAt(0, QColor(24, 36, 92));
  sky.setColorAt(0.55, QColor(30, 96, 150));
  sky.setColorAt(1, QColor(28, 150, 150));
  p.fillRect(r, sky);
  QRadialGradient glow(r.width() * 0.7, r.height() * 0.25, r.width() * 0.6);
  glow.setColorAt(0, QColor(255, 255, 255, 50));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(r, glow);
  p.setPen(QPen(QColor(255, 255, 255, 18), 1));
  for (double y = 0; y < r.height(); y += 4) p.drawLine(QPointF(0, y), QPointF(r.width(), y));

  const double h = r.height();
  p.save();
  UseGrid(p, QRectF(r.width() * 0.06, h * 0.08, h * 0.5, h * 0.5));
  DrawPageStack(p);
  // Still in the page stack's grid: the clip's centre lands at 13 + 16 * 0.55 = 21.8 across and
  // 2.8 down, at the top of the pages.
  p.translate(13, -6);
  p.scale(0.55, 0.55);
  DrawClip(p);
  p.restore();

  QFont name("Sans");
  name.setBold(true);
  // Text scales with the height but keeps a readable minimum: 200 gives 52 pixels, while 20 would
  // give 5 and gets 8.
  name.setPixelSize(std::max(8, static_cast<int>(h * 0.26)));
  p.setFont(name);
  const QRectF nameBox(r.width() * 0.36, h * 0.1, r.width() * 0.6, h * 0.36);
  // The shadow must be drawn before the white text that covers it.
  p.setPen(QColor(0, 0, 30, 120));
  p.drawText(nameBox.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, "bexTU");
  p.setPen(QColor(255, 255, 255));
  p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, "bexTU");
  QFont tag("Sans");
  tag.setPixelSize(std::max(6, static_cast<int>(h * 0.07)));
  tag.setLetterSpacing(QFont::PercentageSpacing, 130);
  p.setFont(tag);
  p.setPen(QColor(210, 235, 245));
  p.drawText(QRectF(nameBox.left() + 2, nameBox.bottom() - h * 0.02, nameBox.width(), h * 0.1),
             Qt::AlignLeft | Qt::AlignTop, "LOG PAGER");
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.drawLine(QPointF(r.width() * 0.06, h * 0.61), QPointF(r.width() * 0.94, h * 0.61));
  return pixmap;
}

QPixmap HasamiPicture(int frame, QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  UseGrid(p, pixmap.rect());
  // The angle is per blade, so frame 0 opens the scissors by 52 degrees in all and other frames by
  // 10.
  DrawScissors(p, frame == 0 ? 26 : 5);
  return pixmap;
}

QPixmap ArrowPicture(int index, bool pressed, QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawButton(p, pixmap.rect(), index, pressed);
  return pixmap;
}

QPixmap BackArrowStrip(QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < kButtonCount; ++i) {
    // Each edge is computed from the full width, so rounding leaves no gap: at width 100 the
    // buttons start at 0, 12, 25, 37 and so on, and the last ends at 100.
    const int left = pixmap.width() * i / kButtonCount;
    const int right = pixmap.width() * (i + 1) / kButtonCount;
    DrawButton(p, QRect(left, 0, right - left, pixmap.height()), i, true);
  }
  return pixmap;
}

QPixmap ClipPicture(QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  UseGrid(p, pixmap.rect());
  DrawClip(p);
  return pixmap;
}

QPixmap CheckPicture(QSize size) {
  QPixmap pixmap = Blank(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  UseGrid(p, pixmap.rect());
  QPainterPath tick(QPointF(6, 17));
  tick.lineTo(13, 24);
  tick.lineTo(26, 8);
  // The same tick drawn 6 and then 4 wide leaves a dark rim of one grid unit.
  p.setPen(QPen(QColor(10, 70, 20), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  p.setPen(QPen(QColor(60, 190, 70), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  return pixmap;
}

QIcon AppIcon() {
  QIcon icon;
  // Each size is drawn on its own, which keeps small icons sharper than scaling one picture.
  for (int side : {16, 32, 48, 64}) {
    QPixmap pixmap = Blank(QSize(side, side));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    UseGrid(p, pixmap.rect());
    // The gradient is in grid units, as the brush follows the painter's transform.
    QLinearGradient back(0, 0, 32, 32);
    back.setColorAt(0, QColor(24, 36, 92));
    back.setColorAt(1, QColor(28, 150, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    // Shrinks the pages about the grid's centre: 0 maps to 3.2 and 32 to 28.8, leaving a border of
    // background.
    p.translate(16, 16);
    p.scale(0.8, 0.8);
    p.translate(-16, -16);
    DrawPageStack(p);
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace bextu
