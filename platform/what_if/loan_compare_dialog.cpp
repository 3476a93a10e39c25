/*
 * A dialog that keeps up to kMaxLoanScenarios loans, each a snapshot of the planner's input texts,
 * and shows one row, or place, per loan: a letter, an editable name, a shortened summary of the
 * inputs and a Remove button. Add current fills the first empty place and Remove empties one.
 * After each change, showPlaces works out from which places hold fields what is enabled and where
 * the focus goes. Compare gathers the kept places through scenarios and opens their comparison in
 * the schedule window. The planner is read only when a loan is added.
 */
#include "platform/what_if/loan_compare_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/field_keys.h"
#include "platform/schedule/schedule_window.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

// Widths are counted in average character widths of the dialog's font: with a 7 px average, a name
// field is at least 112 px wide.
constexpr int kNameWidthInCharacters = 16;
constexpr int kInputsWidthInCharacters = 44;
// A loan's inputs take at most this many lines; all of them are in its tooltip.
constexpr int kInputsLines = 3;

}  // namespace

LoanCompareDialog::LoanCompareDialog(QtDialogHost& planner, QWidget* owner)
    : QDialog(owner), planner_(planner) {
  setWindowTitle(QStringLiteral("Compare loans"));
  setObjectName(QStringLiteral("loan-compare-dialog"));
  setModal(false);

  auto* grid = new QGridLayout;
  grid->setColumnStretch(2, 1);
  const int character = fontMetrics().averageCharWidth();
  // Place i takes the letter 'A' + i, so place 0 is A and place 2 is C.
  for (std::size_t i = 0; i < places_.size(); ++i) {
    Place& place = places_[i];
    place.letter = QChar(u'A' + static_cast<char16_t>(i));
    const int row = static_cast<int>(i);
    auto* label = new QLabel(QStringLiteral("Scenario %1").arg(place.letter), this);
    place.name = new QLineEdit(this);
    place.name->setAccessibleName(QStringLiteral("Name of scenario %1").arg(place.letter));
    place.name->setMinimumWidth(kNameWidthInCharacters * character);
    label->setBuddy(place.name);
    place.inputs = new QLabel(this);
    place.inputs->setWordWrap(true);
    // A fixed width makes the width that showPlaces reads to shorten the text this value, even
    // before the dialog is first laid out.
    place.inputs->setFixedWidth(kInputsWidthInCharacters * character);
    place.inputs->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place.remove = new QPushButton(QStringLiteral("Remove"), this);
    place.remove->setAccessibleName(QStringLiteral("Remove scenario %1").arg(place.letter));
    // Not auto-default, so giving Remove the focus never makes it the default button in place of
    // Compare.
    place.remove->setAutoDefault(false);
    // The index is captured by value, so each Remove button frees its own place.
    connect(place.remove, &QPushButton::clicked, this, [this, i] { remove(i); });
    grid->addWidget(label, row, 0);
    grid->addWidget(place.name, row, 1);
    grid->addWidget(place.inputs, row, 2);
    grid->addWidget(place.remove, row, 3);
  }

  add_ = new QPushButton(QStringLiteral("&Add current"), this);
  add_->setToolTip(QStringLiteral("Keeps the planner's inputs as they are now"));
  compare_ = new QPushButton(QStringLiteral("&Compare"), this);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  // Enter in a name compares; on a button it presses that button.
  compare_->setDefault(true);
  connect(add_, &QPushButton::clicked, this, &LoanCompareDialog::addCurrent);
  connect(compare_, &QPushButton::clicked, this, &LoanCompareDialog::compare);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add_);
  buttons->addStretch(1);
  buttons->addWidget(compare_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  // As large as the loans' inputs need, and no larger: a few short lines each.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  // Reading order: each loan's name and Remove, then the buttons.
  QWidget* previous = nullptr;
  for (Place& place : places_) {
    for (QWidget* next : {static_cast<QWidget*>(place.name), static_cast<QWidget*>(place.remove)}) {
      if (previous != nullptr) setTabOrder(previous, next);
      previous = next;
    }
  }
  // Here previous is the last place's Remove button, so the chain goes on to the buttons.
  setTabOrder(previous, add_);
  setTabOrder(add_, compare_);
  setTabOrder(compare_, close_);

  // Every place starts empty: its name and Remove are disabled, it reads "(empty)", and Compare is
  // disabled.
  showPlaces();
  add_->setFocus();
}

// When every place is kept, the loop finds no free place and nothing changes; showPlaces has
// already disabled Add in that case.
void LoanCompareDialog::addCurrent() {
  for (Place& place : places_) {
    if (place.fields) continue;
    // Engaged even if the form has no inputs, so the place counts as kept.
    place.fields.emplace();
    for (const Input* input : DistinctInputs(LoanPlannerForm())) {
      place.fields->emplace_back(input->id, planner_.itemText(input->id));
    }
    place.name->setText(place.letter);
    showPlaces();
    return;
  }
}

void LoanCompareDialog::remove(std::size_t place) {
  // at() checks the index; a place that is already empty just stays empty.
  places_.at(place).fields.reset();
  places_.at(place).name->clear();
  showPlaces();
}

void LoanCompareDialog::compare() {
  const std::vector<LoanScenario> kept = scenarios();
  // With no loan kept, nothing opens.
  if (kept.empty()) return;
  ShowScheduleWindow(CompareLoans(kept), this);
}

std::vector<LoanScenario> LoanCompareDialog::scenarios() const {
  std::vector<LoanScenario> kept;
  for (const Place& place : places_) {
    if (!place.fields) continue;
    const QString name = place.name->text().trimmed();
    // A blank or all-space name falls back to the letter: place B named "  " is called "B".
    kept.push_back({(name.isEmpty() ? QString(place.letter) : name).toStdString(), *place.fields});
  }
  return kept;
}

void LoanCompareDialog::showPlaces() {
  bool full = true;
  bool any = false;
  for (Place& place : places_) {
    // full stays true only while every place is kept; any turns true at the first kept place.
    const bool kept = place.fields.has_value();
    full = full && kept;
    any = any || kept;
    place.name->setEnabled(kept);
    place.remove->setEnabled(kept);
    // The name is left empty because only the fields are formatted here.
    const QString inputs = kept ? QString::fromStdString(ScenarioInputs({"", *place.fields}))
                                : QStringLiteral("(empty)");
    // Cut short to the label's lines; lines break at spaces, so with a little room to spare.
    const int width = place.inputs->width();
    // The budget is three lines less a quarter line: for a 308 px label, 924 − 77 = 847 px before
    // the text ends in an ellipsis.
    place.inputs->setText(place.inputs->fontMetrics().elidedText(inputs, Qt::ElideRight,
                                                                 width * kInputsLines - width / 4));
    // An empty place has no tooltip.
    place.inputs->setToolTip(kept ? inputs : QString());
    place.inputs->setAccessibleName(inputs);  // read whole, not as cut short
  }
  // A button that goes grey hands the focus on rather than dropping it.
  QWidget* focus = focusWidget();
  add_->setEnabled(!full);
  compare_->setEnabled(any);
  if (focus == nullptr || focus->isEnabled()) return;
  // Add is disabled only when every place is kept, which also enables Compare, so the focus always
  // lands on an enabled button.
  if (compare_->isEnabled()) {
    compare_->setFocus();
  } else {
    add_->setFocus();
  }
}

}  // namespace vertora
