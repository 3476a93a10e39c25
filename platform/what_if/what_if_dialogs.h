// The dialogs of "What-if table..." and "Goal seek...", which every form's
// window offers (what_if_feature), and their shortcuts.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace vertora {

class QtDialogHost;
struct FormSpec;

inline constexpr char kWhatIfShortcut[] = "Ctrl+Shift+T";
inline constexpr char kGoalSeekShortcut[] = "Ctrl+Shift+G";

// The dialogs' items read as the form's labels; each keeps the field's id
// (Qt::UserRole) and its name (this role) for the code.
inline constexpr int kFieldNameRole = Qt::UserRole + 1;

// The section the user pressed last in the form's window: the dialogs
// offer what it solved or wrote first.
void NoteLastPress(QtDialogHost& host, int button);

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
