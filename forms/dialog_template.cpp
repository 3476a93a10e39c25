/*
 * Parses the compiled-in JSON dialog texts into DialogTemplate values, and works out from control
 * geometry alone which text a user reads beside a field. FindDialogTemplate, AllDialogTemplates
 * and DialogCaption all go through one process-wide TemplateStore. It finds a source by binary
 * search on its id and parses it under a per-template once flag, via ParseDialogTemplate and
 * ParseControl. JSON faults surface as std::runtime_error, prefixed with the file name when the
 * store parses. FieldLabel tries RowLabel first and falls back to the smallest titled group box
 * enclosing the field.
 */
#include "forms/dialog_template.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string_view>

#include "forms/embedded_dialogs.h"

namespace vertora {
namespace {

using nlohmann::json;

// Built once, on the first call; any kind spelling not listed here makes ParseControl throw.
const std::map<std::string_view, ControlKind>& KindNames() {
  static const std::map<std::string_view, ControlKind> names = {
      {"default-button", ControlKind::DefaultButton},
      {"button", ControlKind::Button},
      {"title", ControlKind::Title},
      {"label", ControlKind::Label},
      {"edit", ControlKind::Edit},
      {"result", ControlKind::Result},
      {"group", ControlKind::GroupBox},
      {"radio", ControlKind::Radio},
      {"picture", ControlKind::Picture},
      {"link", ControlKind::Link},
      {"tab", ControlKind::TabControl},
      {"text-area", ControlKind::TextArea},
      {"choice", ControlKind::Choice},
      {"list", ControlKind::ListEdit},
  };
  return names;
}

// Controls that take the keyboard focus by Tab unless the template says otherwise.
bool TabStopByDefault(ControlKind kind) {
  // Labels, titles, group boxes, radios and pictures fall to the default and are skipped by Tab
  // unless the template sets "tabstop".
  switch (kind) {
    case ControlKind::DefaultButton:
    case ControlKind::Button:
    case ControlKind::Edit:
    case ControlKind::Result:
    case ControlKind::Choice:
    case ControlKind::ListEdit:
    case ControlKind::Link:
    case ControlKind::TabControl:
    case ControlKind::TextArea:
      return true;
    default:
      return false;
  }
}

DialogRect ParseRect(const json& rect) {
  // Anything but a four-element array throws here; a non-integer element throws a json exception,
  // which ParseDialogTemplate rethrows as std::runtime_error.
  if (!rect.is_array() || rect.size() != 4) throw std::runtime_error("rect must be [x, y, w, h]");
  return {rect[0].get<int>(), rect[1].get<int>(), rect[2].get<int>(), rect[3].get<int>()};
}

ControlTemplate ParseControl(const json& node) {
  ControlTemplate control;
  // A control without "id" gets kNoControlId; "kind" and "rect" are required, and at() throws when
  // either is absent.
  control.id = node.value("id", kNoControlId);
  const auto kindName = node.at("kind").get<std::string>();
  const auto kind = KindNames().find(kindName);
  if (kind == KindNames().end()) throw std::runtime_error("unknown control kind " + kindName);
  control.kind = kind->second;
  control.text = node.value("text", "");
  control.rect = ParseRect(node.at("rect"));
  // Titles default to centred text; any spelling other than "center" or "right" reads as left.
  const auto align = node.value("align", control.kind == ControlKind::Title ? "center" : "left");
  control.align = align == "center"  ? TextAlign::Center
                  : align == "right" ? TextAlign::Right
                                     : TextAlign::Left;
  // An explicit "tabstop" or "sunken" overrides the kind's default; only titles are sunken by
  // default.
  control.tabStop = node.value("tabstop", TabStopByDefault(control.kind));
  control.sunken = node.value("sunken", control.kind == ControlKind::Title);
  // Each item must be an array whose first two elements are strings, [keyword, shown text]; a
  // shorter one throws from at(1).
  for (const auto& item : node.value("items", json::array())) {
    control.items.emplace_back(item.at(0).get<std::string>(), item.at(1).get<std::string>());
  }
  control.radios = node.value("radios", false);
  control.describes = node.value("describes", kNoControlId);
  // Checked after the items are read, so a choice whose "items" is absent or empty is refused.
  if (control.kind == ControlKind::Choice && control.items.empty()) {
    throw std::runtime_error("a choice needs items");
  }
  return control;
}

// Each template is parsed the first time it is asked for: a run shows one
// window or none, and parsing all of them would cost more than the run.
class TemplateStore {
 public:
  // parsed_ and once_ get one slot per source up front and are never resized, so a pointer from
  // find stays valid for the run.
  TemplateStore()
      : sources_(EmbeddedDialogSources()), parsed_(sources_.size()), once_(sources_.size()) {}

  const DialogTemplate* find(int templateId) {
    const EmbeddedDialogSource* source = sourceOf(templateId);
    return source == nullptr ? nullptr : &at(static_cast<std::size_t>(source - sources_.data()));
  }

  const std::vector<DialogTemplate>& all() {
    // Forces the parse of every template not yet parsed; the first faulty one throws, and the ones
    // after it stay unparsed.
    for (std::size_t index = 0; index < sources_.size(); ++index) at(index);
    return parsed_;
  }

  std::string_view caption(int templateId) const {
    const EmbeddedDialogSource* source = sourceOf(templateId);
    return source == nullptr ? std::string_view() : source->caption;
  }

 private:
  const EmbeddedDialogSource* sourceOf(int templateId) const {
    // Needs sources_ in ascending id order: with ids 100, 200, 300, asking for 150 lands on 200,
    // whose id differs, so the result is nullptr.
    const auto found =
        std::lower_bound(sources_.begin(), sources_.end(), templateId,
                         [](const EmbeddedDialogSource& source, int id) { return source.id < id; });
    return found == sources_.end() || found->id != templateId ? nullptr : &*found;
  }

  const DialogTemplate& at(std::size_t index) {
    // If the parse throws, call_once leaves the flag unset, so the next request for this template
    // parses it again and throws again.
    std::call_once(once_[index], [&] {
      const EmbeddedDialogSource& source = sources_[index];
      try {
        parsed_[index] = ParseDialogTemplate(std::string(source.json));
      } catch (const std::exception& fault) {
        throw std::runtime_error(std::string(source.name) + ": " + fault.what());
      }
    });
    return parsed_[index];
  }

  std::span<const EmbeddedDialogSource> sources_;  // in ascending id order
  std::vector<DialogTemplate> parsed_;             // never resized: pointers stay
  std::vector<std::once_flag> once_;
};

TemplateStore& Templates() {
  static TemplateStore store;
  return store;
}

}  // namespace

const ControlTemplate* DialogTemplate::control(int controlId) const {
  for (const auto& c : controls) {
    // Asking for kNoControlId finds nothing, though many unnamed controls carry that id.
    if (c.id == controlId && controlId != kNoControlId) return &c;
  }
  return nullptr;
}

DialogTemplate ParseDialogTemplate(const std::string& text) {
  try {
    const json node = json::parse(text);
    DialogTemplate dialog;
    // "id", "size" and "controls" are required; "size" is [width, height], and an optional "font"
    // is [face, points], else the struct's Arial 10 stays.
    dialog.id = node.at("id").get<int>();
    dialog.caption = node.value("caption", "");
    const auto& size = node.at("size");
    dialog.width = size.at(0).get<int>();
    dialog.height = size.at(1).get<int>();
    if (node.contains("font")) {
      dialog.fontFace = node["font"].at(0).get<std::string>();
      dialog.fontPoints = node["font"].at(1).get<int>();
    }
    dialog.resizable = node.value("resizable", false);
    dialog.child = node.value("child", false);
    for (const auto& popup : node.value("menu", json::array())) {
      MenuPopup menu{popup.at("title").get<std::string>(), {}};
      for (const auto& item : popup.at("items")) {
        menu.items.push_back({item.at("text").get<std::string>(), item.at("command").get<int>()});
      }
      dialog.menu.push_back(std::move(menu));
    }
    for (const auto& control : node.at("controls"))
      dialog.controls.push_back(ParseControl(control));
    // Checked once every control is read, so a label may describe a field placed after it.
    for (const auto& control : dialog.controls) {
      if (control.describes != kNoControlId && dialog.control(control.describes) == nullptr) {
        throw std::runtime_error("a label describes control " + std::to_string(control.describes) +
                                 ", which the template lacks");
      }
    }
    return dialog;
  } catch (const json::exception& fault) {
    throw std::runtime_error(fault.what());
  }
}

const std::vector<DialogTemplate>& AllDialogTemplates() {
  return Templates().all();
}

const DialogTemplate* FindDialogTemplate(int templateId) {
  return Templates().find(templateId);
}

std::string_view DialogCaption(int templateId) {
  return Templates().caption(templateId);
}

namespace {

bool OnSameRow(const DialogRect& field, const DialogRect& other) {
  // Same row when the middle of `other` falls within the field's height: a field at y 20, height
  // 12 spans 20 to 31, and a label at y 22, height 8 has its middle at 26.
  const int middle = other.y + other.height / 2;
  return middle >= field.y && middle < field.y + field.height;
}

bool Encloses(const DialogRect& outer, const DialogRect& inner) {
  // Shared edges count as enclosed, so a group exactly the size of the control encloses it.
  return outer.x <= inner.x && outer.y <= inner.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

long Area(const DialogRect& r) {
  return long{r.width} * r.height;
}

// The smallest group box around `control`, titled ones only if asked.
const ControlTemplate* SmallestGroupAround(const DialogTemplate& layout,
                                           const ControlTemplate& control, bool titledOnly) {
  const ControlTemplate* smallest = nullptr;
  for (const auto& group : layout.controls) {
    if (group.kind != ControlKind::GroupBox || &group == &control) continue;
    if (titledOnly && group.text.empty()) continue;
    if (!Encloses(group.rect, control.rect)) continue;
    // A group frames another group only when larger, so no two frame each other.
    if (control.kind == ControlKind::GroupBox && Area(group.rect) <= Area(control.rect)) continue;
    // Only a strictly smaller area wins, so of two equal areas the earlier one in the template is
    // kept.
    if (smallest == nullptr || Area(group.rect) < Area(smallest->rect)) smallest = &group;
  }
  return smallest;
}

}  // namespace

const ControlTemplate* RowLabel(const DialogTemplate& layout, const ControlTemplate& field) {
  const DialogRect& at = field.rect;
  const ControlTemplate* nearestLeft = nullptr;
  for (const auto& control : layout.controls) {
    const DialogRect& r = control.rect;
    if (control.kind != ControlKind::Label || control.text.empty()) continue;
    // The label must end at or before the field's left edge: with the field at x 100, a label at x
    // 10 of width 80 ends at 90 and counts; of width 95 it does not.
    if (!OnSameRow(at, r) || r.x + r.width > at.x) continue;
    // Nearest means the rightmost right edge; on a tie the earlier label stays.
    if (nearestLeft == nullptr || r.x + r.width > nearestLeft->rect.x + nearestLeft->rect.width) {
      nearestLeft = &control;
    }
  }
  return nearestLeft;
}

const ControlTemplate* FramingGroup(const DialogTemplate& layout, const ControlTemplate& control) {
  return SmallestGroupAround(layout, control, false);
}

std::string FieldLabel(const DialogTemplate& layout, int controlId) {
  const ControlTemplate* field = layout.control(controlId);
  if (field == nullptr) return {};
  if (const ControlTemplate* label = RowLabel(layout, *field)) return label->text;
  // Untitled frames are passed over here, so a field in an untitled frame inside a titled one gets
  // the outer title.
  const ControlTemplate* group = SmallestGroupAround(layout, *field, true);
  return group == nullptr ? std::string() : group->text;
}

}  // namespace vertora
