// Qt widgets for the template controls, and their text as the dialog
// operations see it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "forms/dialog_template.h"

namespace vertora {

// A widget for every kind but the tab control, which the host builds with
// its pages. `geometry` is in pixels; the widget is not wired to commands.
QWidget* CreateControl(const ControlTemplate& control, const QRect& geometry, QWidget* parent);

// An empty drop-down list that assistive technology names by its
// accessible name (its label), as the forms' choices are, not by its
// current item.
QComboBox* CreateNamedList(QWidget* parent);

// The text as the program set it: radio texts wrapped for display and the
// text area's CR LF line ends come back unchanged.
QString ControlText(const QWidget* widget);
void SetControlText(QWidget* widget, const QString& text);

// Breaks `text` at spaces so that no line is wider than `width` pixels; a
// word longer than the width stays on a line of its own.
QString WrapText(const QString& text, const QFontMetrics& metrics, int width);

// Where a line edit draws its text, and whether all of it fits there.
QRect TextRoom(const QLineEdit* edit);
bool ShowsWholeText(const QLineEdit* edit);

// Pixels in front of a radio button's text: indicator and spacing.
int RadioTextOffset(const QWidget* radio);

}  // namespace vertora
