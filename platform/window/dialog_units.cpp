/*
 * Sets up the fonts the templates name, and turns template sizes into pixels. DialogFont scales
 * the template's point size; the DialogUnits built on that font measure its base width and height
 * once, and x and y round every converted coordinate to the nearest pixel.
 */
#include "platform/window/dialog_units.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace vertora {

void SubstituteDialogFonts() {
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("MS Shell Dlg", "Liberation Sans");
}

QFont DialogFont(const DialogTemplate& dialog) {
  const qreal desktopPoints = QGuiApplication::font().pointSizeF();
  // A 12-point desktop gives 1.2; any size at or below 10 gives 1.0.
  const qreal scale =
      desktopPoints > kTemplateDesktopPoints ? desktopPoints / kTemplateDesktopPoints : 1.0;
  QFont font(QString::fromStdString(dialog.fontFace));
  font.setPointSizeF(dialog.fontPoints * scale);
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Rounds the width over 52 letters to the nearest pixel: a run of 338 pixels gives 338/26 = 13,
  // then (13+1)/2 = 7.
  baseWidth_ = (letters / 26 + 1) / 2;
  baseHeight_ = metrics.height();
}

int DialogUnits::x(int units) const {
  // A dialog unit is a quarter of the base width, rounded: 10 units at base 7 give (70+2)/4 = 18.
  return (units * baseWidth_ + 2) / 4;
}
int DialogUnits::y(int units) const {
  // An eighth of the height, rounded: 8 units at height 16 give 16.
  return (units * baseHeight_ + 4) / 8;
}

QRect DialogUnits::toPixels(const DialogRect& rect) const {
  const int left = x(rect.x);
  const int top = y(rect.y);
  return QRect(left, top, x(rect.x + rect.width) - left, y(rect.y + rect.height) - top);
}

QSize DialogUnits::toPixels(int width, int height) const {
  return QSize(x(width), y(height));
}

}  // namespace vertora
