// The dialog of the loan planner's "Compare..." (loan_compare_feature): up
// to four loans kept from the planner's inputs as the user changes them,
// named, and compared side by side in the schedule window.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "finance/loan_compare.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vertora {

class QtDialogHost;

inline constexpr char kCompareShortcut[] = "Ctrl+Shift+M";

// Loans A to D beside the planner's window, which stays usable: Add current
// keeps the planner's inputs as they are now as the first free loan, each
// loan's name can be edited, Remove frees its place, and Compare opens the
// table and chart of the loans kept.
class LoanCompareDialog : public QDialog {
  Q_OBJECT

 public:
  LoanCompareDialog(QtDialogHost& planner, QWidget* owner);

  void addCurrent();
  void remove(std::size_t place);
  void compare();
  // The loans kept, A to D, named as their fields say (the letter when a field is left empty).
  std::vector<LoanScenario> scenarios() const;

  QPushButton* addButton() const { return add_; }
  QPushButton* compareButton() const { return compare_; }
  QLineEdit* nameField(std::size_t place) const { return places_.at(place).name; }
  QLabel* inputsLabel(std::size_t place) const { return places_.at(place).inputs; }
  QPushButton* removeButton(std::size_t place) const { return places_.at(place).remove; }

 private:
  struct Place {
    QChar letter;
    std::optional<std::vector<std::pair<int, std::u16string>>> fields;  // the planner's inputs
    QLineEdit* name = nullptr;
    QLabel* inputs = nullptr;
    QPushButton* remove = nullptr;
  };
  // Enables what the places kept allow, and keeps the focus on something enabled.
  void showPlaces();

  QtDialogHost& planner_;
  std::array<Place, kMaxLoanScenarios> places_;
  QPushButton* add_ = nullptr;
  QPushButton* compare_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace vertora
