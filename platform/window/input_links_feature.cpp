/*
 * Two window features that link a form's inputs through Qt signals. Each one looks up its controls
 * by input name once, when the window is built, and connects lambdas that empty fields through
 * QtDialogHost::setItemText. The connections use host.widget() as their context, so they end when
 * that widget is destroyed.
 */
#include "platform/window/input_links_feature.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "forms/calculator_form.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

class TypedLastWins : public WindowFeature {
 public:
  explicit TypedLastWins(std::vector<std::string_view> inputs) : inputs_(std::move(inputs)) {}

  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    // Names the form does not have are skipped. A field that is not a line edit stays in ids, so
    // it is still emptied.
    std::vector<int> ids;
    for (std::string_view name : inputs_) {
      if (const Input* input = form.inputNamed(name)) ids.push_back(input->id);
    }
    for (int typed : ids) {
      auto* edit = qobject_cast<QLineEdit*>(host.control(typed));
      if (edit == nullptr) continue;
      // textEdited: the user's typing, pasting and cutting, never a key's writing.
      QObject::connect(edit, &QLineEdit::textEdited, host.widget(),
                       [&host, ids, typed](const QString& text) {
                         if (text.isEmpty()) return;  // emptying a field types nothing
                         for (int other : ids) {
                           // With inputs A and B, typing "5" into A while B holds "3" empties B.
                           // Clearing A leaves B as it is.
                           if (other != typed && !host.itemText(other).empty()) {
                             host.setItemText(other, u"");
                           }
                         }
                       });
    }
  }

 private:
  std::vector<std::string_view> inputs_;
};

class ChoiceEmptiesResults : public WindowFeature {
 public:
  explicit ChoiceEmptiesResults(std::string_view input) : input_(input) {}

  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    const Input* choice = form.inputNamed(input_);
    QWidget* control = choice != nullptr ? host.control(choice->id) : nullptr;
    if (control == nullptr) return;
    std::vector<int> emptied;
    // Only sections that list the choice among their inputs count.
    for (const Section& section : form.sections) {
      const bool reads = std::ranges::any_of(
          section.inputs, [&](const Input& input) { return input.id == choice->id; });
      if (!reads) continue;
      for (const Result& result : section.results) {
        // A result that is also an input anywhere in the form keeps its figure.
        if (form.input(result.id) == nullptr) emptied.push_back(result.id);
      }
    }
    const auto empty = [&host, emptied] {
      for (int id : emptied) host.setItemText(id, u"");
    };
    // A drop-down, or a row of radios.
    if (auto* list = qobject_cast<QComboBox*>(control)) {
      // This fires for any index change, not only a user's.
      QObject::connect(list, &QComboBox::currentIndexChanged, host.widget(), empty);
      return;
    }
    for (auto* radio : control->findChildren<QAbstractButton*>()) {
      // A change toggles two radios. Only the one being checked empties, so the results are
      // emptied once.
      QObject::connect(radio, &QAbstractButton::toggled, host.widget(), [empty](bool checked) {
        if (checked) empty();
      });
    }
  }

 private:
  std::string_view input_;
};

}  // namespace

std::unique_ptr<WindowFeature> MakeTypedLastWinsFeature(std::vector<std::string_view> inputs) {
  return std::make_unique<TypedLastWins>(std::move(inputs));
}

std::unique_ptr<WindowFeature> MakeChoiceEmptiesResultsFeature(std::string_view input) {
  return std::make_unique<ChoiceEmptiesResults>(input);
}

}  // namespace vertora
