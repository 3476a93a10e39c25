/*
 * Builds the What-if table and Goal seek dialogs over a form's window and runs what they ask for.
 * Both fill their lists from the form's sections through Entries, which shows each field by its
 * label and keeps its id and name as item data. Both preselect the result of the section pressed
 * last, which NoteLastPress stores as a property on the host's widget. On OK each dialog takes the
 * texts the form's inputs hold now. The what-if dialog then runs the table on a worker thread
 * behind a progress dialog and shows the grid in the schedule window. Goal seek instead writes the
 * value it found into the chosen input and presses that result's section. A WhatIfError is shown
 * in a message box, and the dialog stays open.
 */
#include "platform/what_if/what_if_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <tuple>

#include "forms/goal_seek.h"
#include "forms/utf.h"
#include "forms/what_if.h"
#include "platform/schedule/schedule_window.h"
#include "platform/window/controls.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

// Every input of the form once, sections in order.
std::vector<const Input*> InputsOf(const FormSpec& form) {
  // An input that several sections share is kept once, at its first place, compared by id.
  std::vector<const Input*> inputs;
  for (const Section& section : form.sections) {
    for (const Input& input : section.inputs) {
      const bool seen = std::any_of(inputs.begin(), inputs.end(),
                                    [&](const Input* other) { return other->id == input.id; });
      if (!seen) inputs.push_back(&input);
    }
  }
  return inputs;
}

// Unlike the inputs, results are not made unique by id.
std::vector<const Result*> ResultsOf(const FormSpec& form) {
  std::vector<const Result*> results;
  for (const Section& section : form.sections) {
    for (const Result& result : section.results) results.push_back(&result);
  }
  return results;
}

// The property on the host's widget through which NoteLastPress and LastPressedResult share the
// last section pressed.
const char kLastPressProperty[] = "vertoraLastPress";

// What the user reads for a field: its label on the form; its name when it
// has none.
QString FieldText(const FormSpec& form, int id, std::string_view name) {
  const DialogTemplate* layout = FindDialogTemplate(form.templateId);
  // With no template for the form, or no label for the field, the name is used.
  const std::string label = layout != nullptr ? FieldLabel(*layout, id) : std::string();
  return QString::fromStdString(label.empty() ? std::string(name) : label);
}

// A field per item of a drop-down, read by its label; the id and the name
// are its data. A label that two items share gets the name beside it.
template <typename Field>
std::vector<std::tuple<QString, int, QString>> Entries(const FormSpec& form,
                                                       const std::vector<const Field*>& fields) {
  std::vector<std::tuple<QString, int, QString>> entries;
  QStringList texts;
  for (const Field* field : fields) texts << FieldText(form, field->id, field->name);
  // When two fields share a label, both get their names added: two fields read "Rate" become "Rate
  // (rate)" and "Rate (apr)".
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const QString name =
        QString::fromUtf8(fields[i]->name.data(), static_cast<qsizetype>(fields[i]->name.size()));
    QString text = texts[qsizetype(i)];
    // The count includes this entry itself, so it is above 1 only when another entry has the same
    // label.
    if (texts.count(text) > 1) text += QStringLiteral(" (") + name + u')';
    entries.emplace_back(text, fields[i]->id, name);
  }
  return entries;
}

template <typename Field>
void AddEntries(QComboBox* list, const FormSpec& form, const std::vector<const Field*>& fields) {
  for (const auto& [text, id, name] : Entries(form, fields)) {
    list->addItem(text, id);
    // count() − 1 is the item just added.
    list->setItemData(list->count() - 1, name, kFieldNameRole);
  }
}

// The id of the first result of the section the user pressed last in the
// window (what a solve key solved); 0 when nothing was pressed.
int LastPressedResult(const QtDialogHost& host, const FormSpec& form) {
  const QVariant button = host.widget()->property(kLastPressProperty);
  // With no press stored, an unknown section or a section without results, the id is 0. Callers
  // fall back to their first item when no item has the id.
  const Section* section = button.isValid() ? form.section(button.toInt()) : nullptr;
  return section != nullptr && !section->results.empty() ? section->results.front().id : 0;
}

// The texts the form's inputs hold now.
std::vector<std::pair<int, std::u16string>> CurrentFields(const QtDialogHost& host,
                                                          const FormSpec& form) {
  std::vector<std::pair<int, std::u16string>> fields;
  for (const Input* input : InputsOf(form))
    fields.emplace_back(input->id, host.itemText(input->id));
  return fields;
}

QLabel* FieldLabelFor(const QString& text, QWidget* field, QWidget* owner) {
  auto* label = new QLabel(text, owner);
  label->setBuddy(field);
  QString name = text;
  // "&Row input:" gives the accessible name "Row input".
  name.remove(u'&');
  name.remove(u':');
  field->setAccessibleName(name);
  return label;
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The default button, so Enter in a field accepts the dialog.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  return buttons;
}

void Complain(QWidget* owner, const QString& caption, const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, QString::fromStdString(text), QMessageBox::Ok,
                  owner);
  box.exec();
}

// Runs the table off the interface thread, which shows its progress with a
// Cancel button (after half a second: a quick table opens without it) and
// stays responsive. Nothing when cancelled; throws WhatIfError as the run does.
std::optional<WhatIfGrid> RunWithProgress(const WhatIfRequest& request, QWidget* owner) {
  // The atomics carry progress and cancellation between the threads. grid and fault are written
  // only by the worker and read only after wait().
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
  std::atomic<bool> cancelled{false};
  std::optional<WhatIfGrid> grid;
  std::optional<std::string> fault;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    try {
      // The callback returns false once Cancel is set, which asks the run to stop; a run that
      // stops comes back as WhatIfCancelled.
      grid = RunWhatIf(request, [&](std::size_t doneNow, std::size_t totalNow) {
        done.store(doneNow, std::memory_order_relaxed);
        total.store(totalNow, std::memory_order_relaxed);
        return !cancelled.load(std::memory_order_relaxed);
      });
    } catch (const WhatIfCancelled&) {
      grid.reset();
    } catch (const WhatIfError& error) {
      fault = error.what();
    } catch (const std::bad_alloc&) {
      fault = "there is not enough memory for the table";
    } catch (const std::exception& error) {
      fault = std::string("the table could not be computed: ") + error.what();
    }
  }));
  // Progress is counted in thousandths: 3 done of 7 shows 3 × 1000 / 7 = 428.
  constexpr int kSteps = 1000;
  QProgressDialog progress(QStringLiteral("Computing the what-if table..."),
                           QStringLiteral("Cancel"), 0, kSteps, owner);
  progress.setObjectName(QStringLiteral("what-if-progress"));
  progress.setWindowTitle(QStringLiteral("What-if table"));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(500);
  // Reaching the maximum neither hides nor resets the dialog; it goes away when it is destroyed on
  // return.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  // Cancel, Escape and closing the window all stop the run.
  const auto cancel = [&cancelled] { cancelled.store(true, std::memory_order_relaxed); };
  QObject::connect(&progress, &QProgressDialog::canceled, cancel);
  QObject::connect(&progress, &QDialog::rejected, cancel);
  QTimer tick;
  // Polled every 50 ms. The bar stays still until the run reports a total, and stops moving once
  // Cancel is set.
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const std::size_t of = total.load(std::memory_order_relaxed);
    if (of > 0 && !cancelled.load(std::memory_order_relaxed)) {
      progress.setValue(static_cast<int>(done.load(std::memory_order_relaxed) * kSteps / of));
    }
  });
  // The nested loop keeps the interface responsive until the worker finishes.
  QEventLoop loop;
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  tick.start(50);
  loop.exec();
  // Waits for the thread to end before grid and fault are read and before the locals it captured
  // go out of scope.
  worker->wait();
  // A fault is checked before a cancel, and is thrown here on the interface thread for the caller
  // to catch.
  if (fault) throw WhatIfError(*fault);
  // A cancelled run returns nothing, even if it had finished the grid.
  if (cancelled.load()) return std::nullopt;
  return grid;
}

}  // namespace

void NoteLastPress(QtDialogHost& host, int button) {
  host.widget()->setProperty(kLastPressProperty, button);
}

WhatIfDialog::WhatIfDialog(QtDialogHost& host, const FormSpec& form, QWidget* owner)
    : QDialog(owner), host_(host), form_(form) {
  setWindowTitle(QStringLiteral("What-if table"));
  setObjectName(QStringLiteral("what-if-dialog"));
  rowInput_ = CreateNamedList(this);
  rowValues_ = new QLineEdit(this);
  columnInput_ = CreateNamedList(this);
  columnValues_ = new QLineEdit(this);
  results_ = new QListWidget(this);
  // Data 0 on "(none)" means only a row is varied; the row input has no such item.
  columnInput_->addItem(QStringLiteral("(none)"), 0);
  AddEntries(rowInput_, form, InputsOf(form));
  AddEntries(columnInput_, form, InputsOf(form));
  for (const auto& [text, id, name] : Entries(form, ResultsOf(form))) {
    auto* item = new QListWidgetItem(text, results_);
    item->setData(Qt::UserRole, id);
    item->setData(kFieldNameRole, name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The result of the key pressed last, else the first.
  const int lastSolved = LastPressedResult(host, form);
  int offered = 0;
  // If no result matches, offered stays 0, so the first result is checked.
  for (int i = 0; i < results_->count(); ++i) {
    if (results_->item(i)->data(Qt::UserRole).toInt() == lastSolved) {
      offered = i;
      break;
    }
  }
  // A form without results leaves nothing checked.
  if (results_->count() > 0) {
    results_->item(offered)->setCheckState(Qt::Checked);
    results_->setCurrentRow(offered);
  }
  const QString valuesHint = QStringLiteral("FROM:TO:STEP, or values separated by commas");
  rowValues_->setPlaceholderText(valuesHint);
  columnValues_->setPlaceholderText(valuesHint);
  rowValues_->setToolTip(valuesHint);
  columnValues_->setToolTip(valuesHint);

  auto* fields = new QFormLayout;
  fields->addRow(FieldLabelFor(QStringLiteral("&Row input:"), rowInput_, this), rowInput_);
  fields->addRow(FieldLabelFor(QStringLiteral("Row &values:"), rowValues_, this), rowValues_);
  fields->addRow(FieldLabelFor(QStringLiteral("&Column input:"), columnInput_, this), columnInput_);
  fields->addRow(FieldLabelFor(QStringLiteral("Colu&mn values:"), columnValues_, this),
                 columnValues_);
  fields->addRow(FieldLabelFor(QStringLiteral("R&esults (Space checks):"), results_, this),
                 results_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(OkCancel(this));
  setTabOrder(rowInput_, rowValues_);
  setTabOrder(rowValues_, columnInput_);
  setTabOrder(columnInput_, columnValues_);
  setTabOrder(columnValues_, results_);
  rowInput_->setFocus();
}

void WhatIfDialog::accept() {
  WhatIfRequest request;
  request.form = &form_;
  request.fields = CurrentFields(host_, form_);
  const auto inputWithId = [this](int id) -> const Input* { return form_.input(id); };
  // A WhatIfError thrown while the request is built or run is shown below, and the dialog stays
  // open.
  try {
    request.varied.push_back({inputWithId(rowInput_->currentData().toInt()),
                              ValuesOf(rowValues_->text().toStdString())});
    // Column data 0 is "(none)": the table varies only the row input.
    if (const int column = columnInput_->currentData().toInt(); column != 0) {
      request.varied.push_back(
          {inputWithId(column), ValuesOf(columnValues_->text().toStdString())});
    }
    // Results are asked for in the list's order, and only those that are checked.
    for (int i = 0; i < results_->count(); ++i) {
      if (results_->item(i)->checkState() != Qt::Checked) continue;
      const int id = results_->item(i)->data(Qt::UserRole).toInt();
      for (const Result* result : ResultsOf(form_)) {
        if (result->id == id) request.results.push_back(result);
      }
    }
    const std::optional<WhatIfGrid> grid = RunWithProgress(request, this);
    if (!grid) return;  // cancelled: the dialog stays, to ask for less
    // The dialog closes before the schedule opens over its owner, the form's window.
    QDialog::accept();
    ShowScheduleWindow(WhatIfSchedule(*grid, request.fields), parentWidget());
  } catch (const WhatIfError& fault) {
    Complain(this, windowTitle(), fault.what());
  }
}

GoalSeekDialog::GoalSeekDialog(QtDialogHost& host, const FormSpec& form, QWidget* owner)
    : QDialog(owner), host_(host), form_(form) {
  setWindowTitle(QStringLiteral("Goal seek"));
  setObjectName(QStringLiteral("goal-seek-dialog"));
  result_ = CreateNamedList(this);
  target_ = new QLineEdit(this);
  input_ = CreateNamedList(this);
  AddEntries(result_, form, ResultsOf(form));
  std::vector<const Input*> seekable = InputsOf(form);
  // Only inputs that IsSeekable accepts are offered as the input to change.
  std::erase_if(seekable, [](const Input* input) { return !IsSeekable(*input); });
  AddEntries(input_, form, seekable);
  // The result of the key pressed last (Solve PMT: the payment), else the first.
  result_->setCurrentIndex(std::max(0, result_->findData(LastPressedResult(host, form))));
  auto* fields = new QFormLayout;
  fields->addRow(FieldLabelFor(QStringLiteral("&Result:"), result_, this), result_);
  fields->addRow(FieldLabelFor(QStringLiteral("&Target value:"), target_, this), target_);
  fields->addRow(FieldLabelFor(QStringLiteral("&Input to change:"), input_, this), input_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(OkCancel(this));
  setTabOrder(result_, target_);
  setTabOrder(target_, input_);
  result_->setFocus();
}

void GoalSeekDialog::accept() {
  GoalSeekRequest request;
  request.form = &form_;
  request.fields = CurrentFields(host_, form_);
  request.input = form_.input(input_->currentData().toInt());
  const int resultId = result_->currentData().toInt();
  for (const Result* result : ResultsOf(form_)) {
    // If several results share the id, the last one wins.
    if (result->id == resultId) request.result = result;
  }
  GoalSeekOutcome outcome;
  try {
    request.target = TargetValue(target_->text().toStdString());
    // An unreadable target and a failed search both end in the message box, and the dialog stays
    // open.
    outcome = GoalSeek(request);
  } catch (const WhatIfError& fault) {
    Complain(this, windowTitle(), fault.what());
    return;
  }
  // When no value is found, its message is shown and the dialog stays open for another try.
  if (!outcome.found) {
    Complain(this, windowTitle(), outcome.message);
    return;
  }
  QDialog::accept();
  // The value goes where the user would type it, and the section is pressed as OK would; a
  // worksheet keeps the solution in full behind the rounded text, as behind a solved figure.
  const std::u16string written = U16(outcome.inputText);
  host_.setItemText(request.input->id, written);
  // Only a CalculatorForm has field memory; any other dialog gets just the text.
  if (auto* calculator = dynamic_cast<CalculatorForm*>(&host_.dialog())) {
    calculator->fieldMemory().remember(request.input->id, written, outcome.solution);
  }
  // Presses the button of each section that holds the chosen result, as the user would.
  for (const Section& section : form_.sections) {
    for (const Result& result : section.results) {
      if (&result == request.result) host_.runCommand(section.button);
    }
  }
  // A message from a search that found a value is shown after the press, as a note.
  if (!outcome.message.empty()) host_.messageBox(U16(outcome.message), kNoteCaption);
}

}  // namespace vertora
