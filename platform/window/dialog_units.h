// Dialog units to pixels, converted as the Windows dialog manager does, so
// the templates keep their proportions on any font.
#pragma once

#include <QFont>
#include <QRect>

#include "forms/dialog_template.h"

namespace vertora {

// Arial and the dialog shell font are not on Linux; the metric-compatible
// Liberation Sans stands in for both. Call once before any window is built.
void SubstituteDialogFonts();

// The desktop font size the templates' point sizes were drawn for.
inline constexpr qreal kTemplateDesktopPoints = 10;

// The template's font at its point size, scaled up by as much as the
// desktop's font is larger than kTemplateDesktopPoints (never down), so the
// forms grow with the font a user chose.
QFont DialogFont(const DialogTemplate& dialog);

class DialogUnits {
 public:
  // Base units of the font: its average character width (the Windows
  // formula over the 52 letters) and its height.
  explicit DialogUnits(const QFont& font);

  // Each edge is converted on its own, so adjacent controls stay adjacent.
  QRect toPixels(const DialogRect& rect) const;
  QSize toPixels(int width, int height) const;

  int baseWidth() const { return baseWidth_; }
  int baseHeight() const { return baseHeight_; }

 private:
  int x(int units) const;
  int y(int units) const;

  int baseWidth_;
  int baseHeight_;
};

}  // namespace vertora
