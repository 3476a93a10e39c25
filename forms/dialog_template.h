// Dialog templates: the layout of every window, kept as data in
// resources/dialogs/<id>.json and compiled into the program.
//
// The Qt layer builds real windows from them; the memory host and
// vertora-calc use them to know which controls are inputs and results.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vertora {

// Id of controls that have none (group boxes, most decorative labels).
inline constexpr int kNoControlId = -1;

enum class ControlKind {
  DefaultButton,  // push button that Enter presses
  Button,
  Title,       // centred static text with a border at the top of a form
  Label,       // static text
  Edit,        // input field
  Result,      // read-only edit field
  GroupBox,    // frame, with or without a title
  Radio,       // automatic radio button; all radios of a window form one group
  Picture,     // the about box bitmap
  Link,        // opens its own text in the web browser
  TabControl,  // the selector's tab strip
  TextArea,    // the report window's read-only multi-line text
  Choice,      // one of a few keywords: a drop-down list, or a row of radio buttons
  ListEdit,    // multi-line input field for a list of figures
};

enum class TextAlign { Left, Center, Right };

// Position and size in dialog units (a quarter of the font's average
// character width horizontally, an eighth of its height vertically).
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct ControlTemplate {
  int id = kNoControlId;
  ControlKind kind = ControlKind::Label;
  std::string text;  // UTF-8
  DialogRect rect;
  TextAlign align = TextAlign::Left;
  bool tabStop = false;
  bool sunken = false;  // static edge around labels and results
  // A choice's items: the keyword its text is, and what a user reads.
  std::vector<std::pair<std::string, std::string>> items;
  bool radios = false;  // a choice shown as radio buttons instead of a drop-down
  // A label that says how to fill in a field: the id of that field, which
  // also carries the text as its tooltip and accessible description.
  int describes = kNoControlId;
};

struct MenuItem {
  std::string text;  // "&Print...\tCtrl+P": mnemonic and shortcut as shown
  int command = 0;
};

struct MenuPopup {
  std::string title;
  std::vector<MenuItem> items;
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0;  // dialog units
  int height = 0;
  std::string fontFace = "Arial";
  int fontPoints = 10;
  bool resizable = false;
  bool child = false;  // a borderless page inside another window
  std::vector<MenuPopup> menu;
  std::vector<ControlTemplate> controls;  // in tab order

  const ControlTemplate* control(int controlId) const;
};

// The template with this id, parsed on first use; nullptr when there is none.
const DialogTemplate* FindDialogTemplate(int templateId);
// Every template, in ascending id order.
const std::vector<DialogTemplate>& AllDialogTemplates();
// The caption of the template with this id, read without parsing it; ""
// when there is none.
std::string_view DialogCaption(int templateId);

// Parses one template from its JSON text; throws std::runtime_error with a
// message naming the fault.
DialogTemplate ParseDialogTemplate(const std::string& json);

// The text a user reads beside a field: the static text nearest to its left
// on the same row, else the title of the smallest group box around it; ""
// when the template has neither (or lacks the field).
std::string FieldLabel(const DialogTemplate& layout, int controlId);

// The static text nearest to the left of `control` on its row; nullptr when
// there is none.
const ControlTemplate* RowLabel(const DialogTemplate& layout, const ControlTemplate& control);
// The smallest group box that frames `control` (titled or not, never the
// control itself); nullptr when none does.
const ControlTemplate* FramingGroup(const DialogTemplate& layout, const ControlTemplate& control);

}  // namespace vertora
