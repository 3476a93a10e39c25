/*
 * Draws the program's icon and about picture with QPainter at run time. IconPixmap paints one
 * square tile: a top-to-bottom blue gradient, white bars from DrawBars, then a gold diagonal
 * stroke. ApplicationIcon gathers that tile at several sizes, and AboutPicture places it at the
 * left of a gradient banner with the name beside it.
 */
#include "platform/shell/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vertora {
namespace {

const QColor kDeepBlue(18, 60, 120);
const QColor kLightBlue(64, 130, 210);
const QColor kGold(240, 190, 60);

// Four bars growing to the right inside `area`.
void DrawBars(QPainter& painter, const QRectF& area) {
  // Each bar's height as a fraction of the area's height, tallest last.
  constexpr double kHeights[] = {0.35, 0.55, 0.75, 1.0};
  const double slot = area.width() / 4;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  for (int i = 0; i < 4; ++i) {
    const double height = area.height() * kHeights[i];
    // Each bar fills the middle 70% of its quarter slot; with side 16 the area is 10.24 wide, so
    // slot 2.56 and bars 1.792 wide.
    painter.drawRect(
        QRectF(area.left() + i * slot + slot * 0.15, area.bottom() - height, slot * 0.7, height));
  }
}

QPixmap IconPixmap(int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, side);
  fill.setColorAt(0, kLightBlue);
  fill.setColorAt(1, kDeepBlue);
  painter.setBrush(fill);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
  DrawBars(painter, QRectF(side * 0.18, side * 0.22, side * 0.64, side * 0.6));
  painter.setPen(QPen(kGold, side / 12.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(side * 0.15, side * 0.7), QPointF(side * 0.85, side * 0.25));
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  // Several sizes let QIcon pick the nearest one for each place it is shown.
  for (int side : {16, 32, 48, 64}) icon.addPixmap(IconPixmap(side));
  return icon;
}

QPixmap AboutPicture(QSize size) {
  QPixmap pixmap(size);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, size.width(), size.height());
  fill.setColorAt(0, kDeepBlue);
  fill.setColorAt(1, kLightBlue);
  painter.fillRect(pixmap.rect(), fill);

  const double h = size.height();
  // Icon side 0.76h at offset 0.12h leaves 0.12h above and below: 0.12 + 0.76 + 0.12 = 1.
  painter.drawPixmap(QPointF(h * 0.12, h * 0.12), IconPixmap(int(h * 0.76)));

  QFont font(QStringLiteral("Liberation Sans"));
  font.setBold(true);
  // At least 8 pixels; for h = 100 the size is 42.
  font.setPixelSize(std::max(8, int(h * 0.42)));
  painter.setFont(font);
  painter.setPen(Qt::white);
  // The text is centred in the area right of the square band that holds the icon.
  painter.drawText(QRectF(h, 0, size.width() - h, h), Qt::AlignCenter, QStringLiteral("VERTORA"));
  return pixmap;
}

}  // namespace vertora
