// "What-if table..." and "Goal seek..." for every form window: the two
// commands (shortcuts and context menu entries) and their dialogs.
#pragma once

#include <QDialog>
#include <span>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vertora {

class QtDialogHost;
struct FormSpec;

inline constexpr char kWhatIfShortcut[] = "Ctrl+Shift+T";
inline constexpr char kGoalSeekShortcut[] = "Ctrl+Shift+G";

// The two commands: their text, shortcut and what opens their dialog over
// the window of `host`, which runs `form`.
struct WhatIfCommand {
  const char* text;
  const char* keys;  // QKeySequence::PortableText
  void (*open)(QtDialogHost& host, const FormSpec& form);
};
std::span<const WhatIfCommand> WhatIfCommands();

// Adds both commands to the window of `host`, which runs `form`: as
// shortcuts, and as entries of the window's context menu.
void AddWhatIfCommands(QtDialogHost& host, const FormSpec& form);

// Vary one or two inputs of the form over values; the grid opens in the
// schedule window. The form's current inputs fill the rest.
class WhatIfDialog : public QDialog {
  Q_OBJECT

 public:
  WhatIfDialog(QtDialogHost& host, const FormSpec& form, QWidget* owner);
  void accept() override;

  QComboBox* rowInput() const { return rowInput_; }
  QLineEdit* rowValues() const { return rowValues_; }
  QComboBox* columnInput() const { return columnInput_; }
  QLineEdit* columnValues() const { return columnValues_; }
  QListWidget* results() const { return results_; }

 private:
  QtDialogHost& host_;
  const FormSpec& form_;
  QComboBox* rowInput_;
  QLineEdit* rowValues_;
  QComboBox* columnInput_;
  QLineEdit* columnValues_;
  QListWidget* results_;
};

// Choose a result, its target and the input to change; the value found is
// written into the input and the section pressed.
class GoalSeekDialog : public QDialog {
  Q_OBJECT

 public:
  GoalSeekDialog(QtDialogHost& host, const FormSpec& form, QWidget* owner);
  void accept() override;

  QComboBox* result() const { return result_; }
  QLineEdit* target() const { return target_; }
  QComboBox* input() const { return input_; }

 private:
  QtDialogHost& host_;
  const FormSpec& form_;
  QComboBox* result_;
  QLineEdit* target_;
  QComboBox* input_;
};

}  // namespace vertora
