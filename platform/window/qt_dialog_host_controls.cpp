// QtDialogHost's controls: made from the template inside the group boxes
// that frame them, named for a screen reader, in Tab order, given access
// keys, and wired so that Enter presses what the focus is in.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "app/form_help.h"
#include "app/selection_pages.h"
#include "forms/calculator_form.h"
#include "platform/window/access_keys.h"
#include "platform/window/client_area.h"
#include "platform/window/controls.h"
#include "platform/window/dialog_units.h"
#include "platform/window/focus_keys.h"
#include "platform/window/qt_dialog_host.h"
#include "platform/window/tab_control.h"

namespace vertora {
namespace {

bool IsInput(const QWidget* widget) {
  // A row of choice radios takes the focus through its first radio.
  if (widget->focusProxy() != nullptr) return IsInput(widget->focusProxy());
  const auto* edit = qobject_cast<const QLineEdit*>(widget);
  return (edit != nullptr && !edit->isReadOnly()) || qobject_cast<const QRadioButton*>(widget) ||
         qobject_cast<const QTabBar*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
         qobject_cast<const QComboBox*>(widget);
}

// Of all the radios of a group, Tab stops at the checked one, else the first.
void FollowCheckedRadio(QButtonGroup* group, const std::vector<QWidget*>& chain) {
  QAbstractButton* stop = group->checkedButton();
  for (QWidget* widget : chain) {
    if (stop != nullptr) break;
    if (auto* radio = qobject_cast<QAbstractButton*>(widget); group->buttons().contains(radio)) {
      stop = radio;
    }
  }
  for (QAbstractButton* radio : group->buttons()) {
    radio->setFocusPolicy(radio == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// A worksheet whose sections each solve for a field the others read (the
// keys of a financial calculator): pressing one of them overwrites a
// figure, so only the key itself may do it.
bool HasSeveralSolveKeys(const FormSpec& form) {
  const auto solves = [&form](const Section& section) {
    return std::ranges::any_of(section.results,
                               [&form](const Result& r) { return form.input(r.id) != nullptr; });
  };
  return std::ranges::count_if(form.sections, solves) > 1;
}

// What a section computes, as its window titles it: the group box around
// its inputs, else the label of its first result.
QString SectionTitle(const DialogTemplate& tmpl, const Section& section) {
  if (!section.inputs.empty()) {
    const ControlTemplate* input = tmpl.control(section.inputs.front().id);
    const ControlTemplate* group = input != nullptr ? FramingGroup(tmpl, *input) : nullptr;
    if (group != nullptr && !group->text.empty()) return QString::fromStdString(group->text);
  }
  return section.results.empty()
             ? QString()
             : QString::fromStdString(FieldLabel(tmpl, section.results.front().id));
}

// What each input wants, in the manual's words: its tooltip, and what a
// screen reader says after its label. Words beside the field on how to
// type it follow them.
void DescribeInputs(const QtDialogHost& host, const FormSpec& form) {
  for (const FieldWants& field : InputWants(form)) {
    QWidget* widget = host.control(field.id);
    if (widget == nullptr) continue;
    QString text = QString::fromUtf8(field.wants.data(), qsizetype(field.wants.size()));
    if (!widget->toolTip().isEmpty()) text += u'\n' + widget->toolTip();
    widget->setToolTip(text);
    widget->setAccessibleDescription(text);
  }
}

// The radio last checked in each window's radio group, by template, for
// the time the program runs: a menu opens again on the choice made last.
std::map<int, int>& LastChoices() {
  static std::map<int, int> choices;
  return choices;
}

}  // namespace

void QtDialogHost::buildControls(QWidget* client) {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  radios_ = new QButtonGroup(client);  // one group per window, none checked at start
  widgets_.assign(tmpl.controls.size(), nullptr);
  // Group boxes first, larger ones before the smaller ones they frame, so
  // that every control is made inside the group box that frames it.
  std::vector<size_t> creation(tmpl.controls.size());
  std::iota(creation.begin(), creation.end(), size_t{0});
  const auto groupArea = [&tmpl](size_t i) {
    const ControlTemplate& c = tmpl.controls[i];
    return c.kind == ControlKind::GroupBox ? long{c.rect.width} * c.rect.height : 0L;
  };
  std::ranges::stable_sort(creation,
                           [&](size_t a, size_t b) { return groupArea(a) > groupArea(b); });
  for (const size_t index : creation) {
    const ControlTemplate& control = tmpl.controls[index];
    QWidget* widget = createWidget(index, client);
    widgets_[index] = widget;
    if (widget == nullptr) continue;
    if (control.id != kNoControlId) controls_.emplace(control.id, widget);
    wireWidget(control, widget, client);
  }
  nameFields();
  nameSectionButtons();
  orderTabs();
  for (QWidget* widget : widgets_) {
    auto* tabs = qobject_cast<TabControl*>(widget);
    if (tabs == nullptr) continue;
    // A page built when its tab first shows: as if built with the window.
    QObject::connect(tabs, &TabControl::pageBuilt, client, [this, tabs](int page) {
      if (const std::optional<AccessKeys>& keys = tabs->pageAccessKeys())
        tabs->builtPage(page)->giveAccessKeys(*keys);
      orderTabs();
    });
  }
  wireRadioGroup(client);
  FollowCheckedRadio(radios_, tabChain_);
  QObject::connect(radios_, &QButtonGroup::buttonToggled, client,
                   [this] { FollowCheckedRadio(radios_, tabChain_); });
  moveDefaultButtonWithFocus();
  keepTypedFigures(client);
}

// The widget of one control, placed inside the group box that frames it;
// nullptr for a tab control with no pages to show.
QWidget* QtDialogHost::createWidget(size_t index, QWidget* client) {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  const ControlTemplate& control = tmpl.controls[index];
  const DialogUnits units(client->font());
  QWidget* parent = client;
  QRect geometry = units.toPixels(control.rect);
  if (const ControlTemplate* group = FramingGroup(tmpl, control)) {
    parent = widgets_.at(size_t(group - tmpl.controls.data()));
    geometry.translate(-units.toPixels(group->rect).topLeft());
  }
  if (control.kind != ControlKind::TabControl) return CreateControl(control, geometry, parent);

  auto* tabbed = dynamic_cast<TabbedDialog*>(&dialog_);
  if (tabbed == nullptr) return nullptr;  // no pages to show: leave the place empty
  auto* tabs = new TabControl(tabbed->tabControl(), parent);
  tabs->setGeometry(geometry);
  tabs->setObjectName(QString::number(control.id));
  tabs->tabBar()->setFocusPolicy(control.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  return tabs;
}

void QtDialogHost::wireWidget(const ControlTemplate& control, QWidget* widget, QWidget* client) {
  if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
    radios_->addButton(radio);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    const int command = control.id;
    QObject::connect(button, &QPushButton::clicked, button,
                     [this, command] { runCommand(command); });
  } else if (control.kind == ControlKind::TextArea && dialog_.dialogTemplate().resizable) {
    if (auto* area = dynamic_cast<ClientArea*>(client)) area->addGrowing(widget);
  }
}

// A screen reader says each field's label with it: the text beside it (its
// buddy, so a mnemonic there reaches the field), else the title of the
// group box around it, else the window's caption. A radio says its text
// as written, not as wrapped. An input's description says what it wants.
void QtDialogHost::nameFields() {
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlTemplate& control = tmpl.controls[i];
    QWidget* widget = widgets_[i];
    if (widget == nullptr) continue;
    switch (control.kind) {
      case ControlKind::Radio:
        widget->setAccessibleName(QString::fromStdString(control.text));
        break;
      case ControlKind::Edit:
      case ControlKind::Result:
      case ControlKind::Choice:
      case ControlKind::ListEdit:
      case ControlKind::TextArea: {
        if (const ControlTemplate* label = RowLabel(tmpl, control)) {
          const size_t labelIndex = size_t(label - tmpl.controls.data());
          if (auto* shown = qobject_cast<QLabel*>(widgets_[labelIndex])) {
            shown->setBuddy(widget);
            SetControlText(shown, ControlText(shown));  // its own '&'s now need doubling
          }
        }
        std::string name = FieldLabel(tmpl, control.id);
        widget->setAccessibleName(QString::fromStdString(name.empty() ? tmpl.caption : name));
        break;
      }
      case ControlKind::Label:
        // How to fill in a field: shown beside it, and said with it.
        if (QWidget* field = this->control(control.describes)) {
          field->setToolTip(QString::fromStdString(control.text));
          field->setAccessibleDescription(QString::fromStdString(control.text));
        }
        break;
      default:
        break;
    }
  }
  if (const FormSpec* description = form()) DescribeInputs(*this, *description);
}

// Every section of a form with several has an OK of its own: each says
// which section it computes, from what, to a screen reader. Sections of
// one title are told apart by their place.
void QtDialogHost::nameSectionButtons() {
  const FormSpec* description = form();
  if (description == nullptr || description->sections.size() < 2 || description->isWorksheet())
    return;
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  std::vector<QString> titles;
  for (const Section& section : description->sections)
    titles.push_back(SectionTitle(tmpl, section));
  for (size_t i = 0; i < titles.size(); ++i) {
    const Section& section = description->sections[i];
    QWidget* button = control(section.button);
    if (button == nullptr || titles[i].isEmpty()) continue;
    QString name = QStringLiteral("%1: %2").arg(ControlText(button), titles[i]);
    if (std::ranges::count(titles, titles[i]) > 1) {
      const auto place = std::count(titles.begin(), titles.begin() + std::ptrdiff_t(i), titles[i]);
      name += QStringLiteral(" (%1)").arg(place + 1);
    }
    QStringList from;
    for (const Input& input : section.inputs)
      from << QString::fromStdString(FieldLabel(tmpl, input.id));
    button->setAccessibleName(name);
    button->setAccessibleDescription(QStringLiteral("From ") + from.join(QStringLiteral(", ")));
  }
}

void QtDialogHost::orderTabs() {
  tabChain_.clear();
  for (const size_t index : TabOrder(dialog_.dialogTemplate(), form())) {
    QWidget* widget = widgets_[index];
    if (auto* tabs = qobject_cast<TabControl*>(widget)) {
      // The tab strip, then the page on show: hidden pages take no focus.
      // A page built later takes its place in the order when it is.
      tabChain_.push_back(tabs->tabBar());
      for (int page = 0; page < tabs->tabBar()->count(); ++page) {
        if (const QtDialogHost* built = tabs->builtPage(page)) {
          tabChain_.insert(tabChain_.end(), built->tabChain().begin(), built->tabChain().end());
        }
      }
    } else if (widget != nullptr) {
      tabChain_.push_back(widget);
    }
  }
  for (size_t i = 1; i < tabChain_.size(); ++i)
    QWidget::setTabOrder(tabChain_[i - 1], tabChain_[i]);
}

// The window's radios: listed to a screen reader in the order Tab and the
// arrows take them, and, in a window (not a page of the selector), checked
// again as the user left them the last time it was open.
void QtDialogHost::wireRadioGroup(QWidget* client) {
  std::vector<QAbstractButton*> radios;
  for (QWidget* widget : tabChain_) {
    auto* radio = qobject_cast<QAbstractButton*>(widget);
    if (radio != nullptr && radios_->buttons().contains(radio)) radios.push_back(radio);
  }
  for (QAbstractButton* radio : radios) radio->raise();  // accessible order is child order
  CheckRadiosWithArrows(radios, client);
  const DialogTemplate& tmpl = dialog_.dialogTemplate();
  if (tmpl.child || radios.empty()) return;
  if (const auto last = LastChoices().find(tmpl.id); last != LastChoices().end()) {
    if (auto* radio = qobject_cast<QAbstractButton*>(control(last->second)))
      radio->setChecked(true);
  }
  QObject::connect(radios_, &QButtonGroup::buttonToggled, client,
                   [this, templateId = tmpl.id](QAbstractButton* radio, bool checked) {
                     for (const auto& [id, widget] : controls_) {
                       if (checked && widget == radio) LastChoices()[templateId] = id;
                     }
                   });
}

// Keys go where they help most: buttons first, then tabs, then inputs (by
// their labels) and radios in reading order, then the labels of results.
// Each page of a tab control chooses its own, from what the window left
// (only one page shows at a time), when it is built.
void QtDialogHost::giveAccessKeys(AccessKeys keys) {
  std::map<const QWidget*, QLabel*> labelOf;
  std::vector<TabControl*> tabControls;
  for (QWidget* widget : widgets_) {
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
      labelOf.emplace(label->buddy(), label);
    if (auto* tabs = qobject_cast<TabControl*>(widget)) tabControls.push_back(tabs);
  }
  std::vector<QWidget*> buttons, inputs, results;
  for (QWidget* widget : tabChain_) {
    if (std::ranges::find(widgets_, widget) == widgets_.end()) continue;  // a page's own
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
      buttons.push_back(widget);
    } else if (qobject_cast<QRadioButton*>(widget) != nullptr) {
      inputs.push_back(widget);
    } else if (const auto label = labelOf.find(widget); label != labelOf.end()) {
      (IsInput(widget) ? inputs : results).push_back(label->second);
    }
  }
  const auto give = [&keys](const std::vector<QWidget*>& widgets) {
    for (QWidget* widget : widgets) {
      if (const std::optional<QChar> key = keys.choose(ControlText(widget)))
        SetAccessKey(widget, *key);
    }
  };
  give(buttons);
  for (TabControl* tabs : tabControls) {
    QTabBar* bar = tabs->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab)
      bar->setTabText(tab, WithAccessKey(bar->tabText(tab), keys.choose(bar->tabText(tab))));
  }
  give(inputs);
  give(results);
  for (TabControl* tabs : tabControls) {
    tabs->setPageAccessKeys(keys);
    for (int page = 0; page < tabs->tabBar()->count(); ++page) {
      if (QtDialogHost* built = tabs->builtPage(page)) built->giveAccessKeys(keys);
    }
  }
}

// A window opens with the focus in its first input, or else on its default
// button: on what a user acts on first.
void QtDialogHost::focusFirstInput() {
  QWidget* first = nullptr;
  for (QWidget* widget : tabChain_) {
    if ((widget->focusPolicy() & Qt::TabFocus) && IsInput(widget)) {
      first = widget;
      break;
    }
  }
  if (first == nullptr) {
    for (QWidget* widget : tabChain_) {
      auto* button = qobject_cast<QPushButton*>(widget);
      if (button != nullptr && button->isDefault()) first = button;
    }
  }
  if (first == nullptr && !tabChain_.empty()) first = tabChain_.front();
  if (first != nullptr) first->setFocus();
}

// In a form of several sections, Enter presses the button of the section
// that holds the focus. A worksheet's sections share their fields: Enter
// keeps pressing its default button.
void QtDialogHost::moveDefaultButtonWithFocus() {
  const FormSpec* description = form();
  if (description == nullptr || description->sections.size() < 2 || description->isWorksheet())
    return;
  auto sectionButton = std::make_shared<std::map<const QWidget*, QPushButton*>>();
  for (const Section& section : description->sections) {
    auto* button = qobject_cast<QPushButton*>(control(section.button));
    if (button == nullptr) continue;
    for (const Input& input : section.inputs) sectionButton->emplace(control(input.id), button);
    for (const Result& result : section.results) sectionButton->emplace(control(result.id), button);
  }
  QObject::connect(qApp, &QApplication::focusChanged, root_,
                   [sectionButton](QWidget* /*old*/, QWidget* now) {
                     const auto found = sectionButton->find(now);
                     if (found != sectionButton->end()) found->second->setDefault(true);
                   });
}

// In a worksheet of several solve keys, Enter in a field moves on to the
// next field and solves nothing, and no button shows as the default: only
// a solve key, pressed or reached with the focus, overwrites a figure.
void QtDialogHost::keepTypedFigures(QWidget* client) {
  const FormSpec* description = form();
  if (description == nullptr || !HasSeveralSolveKeys(*description)) return;
  std::vector<QWidget*> inputs;
  std::ranges::copy_if(tabChain_, std::back_inserter(inputs), IsInput);
  EnterMovesToNextInput(inputs, client);
  const auto noDefault = [client] {
    for (QPushButton* button : client->findChildren<QPushButton*>()) button->setDefault(false);
  };
  noDefault();
  // A button with the focus is the default while it has it; Qt gives the
  // part back to the template's default button when it loses the focus.
  QObject::connect(qApp, &QApplication::focusChanged, client,
                   [client, noDefault](QWidget* /*old*/, QWidget* now) {
                     if (now != nullptr && client->isAncestorOf(now) &&
                         qobject_cast<QPushButton*>(now) == nullptr)
                       noDefault();
                   });
}

}  // namespace vertora
