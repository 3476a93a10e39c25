/*
 * Ties a form's window and the selector to the installed FormKeeper. As a window opens it fills
 * the fields from a pending request or from remembered inputs, adds the Open, Save, Save As, Tape
 * and Clear commands, and watches each input so the title's modified mark follows the scenario
 * file. Around each press, KeepPressBefore notes the section and writes the tape entry, and
 * KeepPressAfter keeps the inputs; a write failure goes to a message box only when it is new, and
 * to a status label at the foot of the window until a write succeeds. State lives in dynamic
 * properties: the pressed sections on the host's widget, and the scenario path and its inputs
 * snapshot on the top-level window, plus the last scenario folder in QSettings. The keeping calls
 * do nothing without a keeper; opening and saving a scenario still work then, but add nothing to
 * the recent list.
 */
#include "platform/keeping/keep_actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/catalogue.h"
#include "forms/field_keys.h"
#include "keep/scenario.h"
#include "platform/keeping/form_keeper.h"
#include "platform/keeping/tape_window.h"
#include "platform/shell/qt_files.h"
#include "platform/window/command_keys.h"
#include "platform/window/qt_dialog_host.h"
#include "platform/window/qt_text.h"
#include "platform/window/window_feature.h"

namespace vertora {
namespace {

// A QVariantList of section button ids on the host's widget, read by PressedSections and saved as
// a scenario's presses.
const char kPressedProperty[] = "vertoraPressedSections";
// Set on the top-level window, not the host's widget; an empty or absent value means the window
// has no scenario file, so Save asks for a path.
const char kScenarioProperty[] = "vertoraScenarioPath";
// The inputs as the scenario file holds them, to tell whether they changed.
const char kSavedInputsProperty[] = "vertoraSavedInputs";
// The folder of the scenario last opened or saved: the file dialogs start there.
const char kScenarioFolderKey[] = "keep/scenarioFolder";
// The one file type offered when saving a scenario.
const FileType kScenarioType{u"Vertora scenarios", u"vertora"};
// Object name by which ShowKeepingState finds the label it added before, so a window gets at most
// one.
const char kKeepStatusName[] = "keepStatus";

// Runs modally with `owner` as parent and returns only once the box is dismissed.
void Warn(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
  box.exec();
}

// A few words for the status line; the whole fault is its tool tip.
QString ShortFault(const QString& fault) {
  // A fault matches when it ends with strerror's text for that code in the local encoding; for
  // example, a fault ending in the ENOSPC message becomes "disk full".
  static const std::pair<int, const char*> kShort[] = {
      {ENOSPC, "disk full"},     {EDQUOT, "disk quota full"}, {EROFS, "read-only folder"},
      {EACCES, "no permission"}, {EPERM, "no permission"},    {EIO, "disk error"},
  };
  for (const auto& [error, words] : kShort) {
    if (fault.endsWith(QString::fromLocal8Bit(std::strerror(error)))) {
      return QString::fromLatin1(words);
    }
  }
  // No known ending: the whole fault is the short text too.
  return fault;
}

// The line at the foot of a form's window that stays while the data
// folder's last write failed, so that no failure goes unseen.
void ShowKeepingState(QtDialogHost& host) {
  FormKeeper* keeper = FormKeeper::current();
  QWidget* window = host.widget()->window();
  auto* status = window->findChild<QLabel*>(QLatin1String(kKeepStatusName));
  // No keeper, or no fault and no label yet: nothing to show, so a window whose writes never
  // failed never gets the label.
  if (keeper == nullptr || (status == nullptr && keeper->writeFault().isEmpty())) return;
  if (status == nullptr) {
    auto* layout = qobject_cast<QBoxLayout*>(window->layout());
    // The label can only be added to a box layout; a window with another layout goes without it.
    if (layout == nullptr) return;
    status = new QLabel(window);
    status->setObjectName(QLatin1String(kKeepStatusName));
    status->setAccessibleName(QStringLiteral("Keeping status"));
    status->setContentsMargins(6, 2, 6, 2);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Appended last, so it sits at the foot of the box layout.
    layout->addWidget(status);
  }
  const QString& fault = keeper->writeFault();
  // An empty fault hides the label rather than removing it, so the same label shows again on the
  // next failure.
  status->setText(fault.isEmpty() ? QString() : QStringLiteral("Not saved: ") + ShortFault(fault));
  status->setToolTip(fault);
  status->setAccessibleDescription(fault);
  status->setVisible(!fault.isEmpty());
}

// A failure in a message box when it is new (the last write of its file
// succeeded), and in the window's status line until a write succeeds.
void TellWrite(QtDialogHost& host, bool wasFailing, const QString& fault, const QString& caption,
               const QString& text) {
  // `wasFailing` was read before the write, so a fault that follows another fault only refreshes
  // the status line and repeated failures give one box; `text` takes the fault as %1.
  if (!fault.isEmpty() && !wasFailing) Warn(host.widget()->window(), caption, text.arg(fault));
  ShowKeepingState(host);
}

// Says once, after the window shows, that a damaged file of inputs was set aside.
void TellInputsNotice(QtDialogHost& host, FormKeeper& keeper) {
  const QString notice = keeper.takeInputsNotice();
  if (notice.isEmpty()) return;
  // Deferred to the event loop with the host's widget as context, so the box appears after the
  // window shows and is dropped if the widget is destroyed first.
  QTimer::singleShot(0, host.widget(), [&host, notice] {
    Warn(host.widget()->window(), QStringLiteral("Remembered Inputs"), notice);
  });
}

// The sections pressed in the window, each once, in the order of their last press.
QVariantList PressedSections(const QtDialogHost& host) {
  // An absent property gives an empty list.
  return host.widget()->property(kPressedProperty).toList();
}

void NotePress(QtDialogHost& host, int button) {
  QVariantList pressed = PressedSections(host);
  // Removing before appending keeps each section once, at the place of its latest press: pressing
  // 3, 5, 3 leaves [5, 3].
  pressed.removeAll(button);
  pressed.append(button);
  host.widget()->setProperty(kPressedProperty, pressed);
}

void FillInputs(QtDialogHost& host, const FormSpec& form,
                const std::vector<std::pair<int, std::u16string>>& fields) {
  // Every input is blanked first, so fields the request leaves out keep no earlier values.
  for (const Input* input : DistinctInputs(form)) host.setItemText(input->id, u"");
  for (const auto& [id, text] : fields) host.setItemText(id, text);
}

QString ScenarioFolder() {
  return QSettings().value(QLatin1String(kScenarioFolderKey)).toString();
}

void RememberScenarioFolder(const QString& path) {
  // Stores the file's folder, not the file.
  QSettings().setValue(QLatin1String(kScenarioFolderKey), QFileInfo(path).absolutePath());
}

// The window's inputs in one text, to compare with those of its file.
QString InputsSnapshot(const QtDialogHost& host, const FormSpec& form) {
  QStringList fields;
  // Each field becomes "id=text" and the pieces are joined with a NUL character; fields 4 = "10"
  // and 7 = "" give "4=10", NUL, "7=".
  for (const auto& [id, text] : FormKeeper::CurrentInputs(host, form).fields) {
    fields << QString::number(id) + u'=' + ToQt(text);
  }
  return fields.join(QChar(u'\0'));
}

// The title's mark ([*]) shows while the inputs differ from those of the
// window's scenario file.
void UpdateModified(QtDialogHost& host, const FormSpec& form) {
  QWidget* window = host.widget()->window();
  const QVariant saved = window->property(kSavedInputsProperty);
  // No snapshot means the window has no scenario file, so the mark is left alone.
  if (!saved.isValid()) return;
  window->setWindowModified(InputsSnapshot(host, form) != saved.toString());
}

// The window now stands for the file at `path`, as its inputs show now:
// Save writes back to it, and the title names it beside the form's caption.
void SetScenarioFile(QtDialogHost& host, const FormSpec& form, const QString& path) {
  QWidget* window = host.widget()->window();
  // The snapshot taken here is what UpdateModified compares with; taken after presses that wrote
  // results, those results count as unmodified.
  window->setProperty(kScenarioProperty, path);
  window->setProperty(kSavedInputsProperty, InputsSnapshot(host, form));
  window->setWindowFilePath(path);
  // "[*][*]" shows a "[*]" that a file name holds, not the mark.
  const QString fileName =
      QFileInfo(path).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  // Qt shows the mark in place of the first "[*]" only while windowModified is set; the form's
  // caption follows an em dash.
  window->setWindowTitle(
      QStringLiteral("%1[*] \u2014 %2")
          .arg(fileName, QString::fromUtf8(form.caption.data(), qsizetype(form.caption.size()))));
  window->setWindowModified(false);
}

// Every change of an input, typed or written by a key, updates the mark.
void WatchInputs(QtDialogHost& host, const FormSpec& form) {
  QWidget* window = host.widget();
  // Host and form are captured by reference, so both must outlive these connections; each
  // connection ends with the host's widget, its context.
  const auto update = [&host, &form] { UpdateModified(host, form); };
  for (const Input* input : DistinctInputs(form)) {
    QWidget* control = host.control(input->id);
    if (control == nullptr) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      QObject::connect(edit, &QLineEdit::textChanged, window, update);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      QObject::connect(list, &QComboBox::currentIndexChanged, window, update);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
      QObject::connect(area, &QPlainTextEdit::textChanged, window, update);
    } else {
      // Any other control is taken as a group of buttons, and each toggle of a child button
      // updates the mark.
      for (auto* radio : control->findChildren<QAbstractButton*>()) {
        QObject::connect(radio, &QAbstractButton::toggled, window, update);
      }
    }
  }
}

void SaveScenario(QtDialogHost& host, const FormSpec& form, bool askPath) {
  QWidget* window = host.widget()->window();
  QString path = window->property(kScenarioProperty).toString();
  // Save As always asks; Save asks only while the window has no file.
  if (askPath || path.isEmpty()) {
    QString suggested = path;
    // With no current file the name comes from the form's caption and class name, placed in the
    // last scenario folder when one is known.
    if (suggested.isEmpty()) {
      suggested = QString::fromStdString(ScenarioFileName(form.caption, form.className));
      if (const QString folder = ScenarioFolder(); !folder.isEmpty()) {
        suggested = QDir(folder).filePath(suggested);
      }
    }
    const auto choice =
        AskSavePath(window, QStringLiteral("Save Scenario"), {kScenarioType}, suggested);
    // Cancelled: nothing is written and the window is unchanged.
    if (!choice) return;
    path = ToQt(choice->path);
  }
  HeadlessRequest run = FormKeeper::CurrentInputs(host, form);
  // The presses saved are the pressed sections in last-press order, so opening the file replays
  // them in that order.
  for (const QVariant& button : PressedSections(host)) run.presses.push_back(button.toInt());
  const QString fault =
      WriteFileAtomically(path, QByteArray::fromStdString(ScenarioText(form, run)));
  // On failure the window keeps its previous file, snapshot and mark, and nothing is remembered.
  if (!fault.isEmpty()) {
    Warn(window, QStringLiteral("Save Scenario"),
         QStringLiteral("%1 could not be saved: %2. The file is as it was.")
             .arg(QFileInfo(path).fileName(), fault));
    return;
  }
  // Only after a successful write does the window take the new path and a fresh snapshot, which
  // clears the mark.
  SetScenarioFile(host, form, path);
  RememberScenarioFolder(path);
  if (FormKeeper* keeper = FormKeeper::current()) keeper->addRecentScenario(path);
}

// Presses the keys of a request once the window shows, as the user would.
// What the keys write into inputs (a solve key's result) is the file's too.
void PressWhenShown(QtDialogHost& host, const FormSpec& form, std::vector<int> presses) {
  if (presses.empty()) return;
  // Runs after the window shows, pressing each key through runCommand as a user would; the file is
  // then set again so the snapshot holds what the keys wrote and the title shows no mark.
  QTimer::singleShot(0, host.widget(), [&host, &form, presses] {
    for (int button : presses) host.runCommand(button);
    const QString path = host.widget()->window()->property(kScenarioProperty).toString();
    if (!path.isEmpty()) SetScenarioFile(host, form, path);
  });
}

}  // namespace

void InstallFormKeeping(QtDialogHost& host, const FormSpec& form) {
  FormKeeper* keeper = FormKeeper::current();
  if (keeper == nullptr) return;
  // A pending request for this form wins over remembered inputs, and taking it means no later
  // window reuses it.
  if (auto pending = keeper->takePendingRequest(form)) {
    FillInputs(host, form, pending->run.fields);
    PressWhenShown(host, form, pending->run.presses);
  } else {
    // Remembered fields are written over what the form set; fields with nothing remembered keep
    // their value.
    for (const auto& [id, text] : keeper->rememberedInputs(form)) host.setItemText(id, text);
  }
  TellInputsNotice(host, *keeper);
  ShowKeepingState(host);
  WatchInputs(host, form);
  // The commands are added to the host's widget; their lambdas hold host and form by reference, so
  // both must outlive it.
  QWidget* window = host.widget();
  AddWindowCommand(window, QStringLiteral("&Open Scenario..."), QKeySequence::Open,
                   [&host] { AskAndOpenScenario(host); });
  AddWindowCommand(window, QStringLiteral("&Save Scenario"), QKeySequence::Save,
                   [&host, &form] { SaveScenario(host, form, false); });
  AddWindowCommand(window, QStringLiteral("Save Scenario &As..."), kSaveAsKeys,
                   [&host, &form] { SaveScenario(host, form, true); });
  // A separator splits the scenario commands from Tape and Clear.
  auto* separator = new QAction(window);
  separator->setSeparator(true);
  window->addAction(separator);
  AddWindowCommand(window, QStringLiteral("&Tape"), kTapeKeys,
                   [window] { ShowTapeWindow(window); });
  AddWindowCommand(window, QStringLiteral("&Clear"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                   [&host, &form] { ClearForm(host, form); });
}

void ClearForm(QtDialogHost& host, const FormSpec& form) {
  // Results are blanked too and the pressed sections reset, so a later Save records no presses;
  // the empty inputs then become the form's remembered ones.
  for (const Input* input : DistinctInputs(form)) host.setItemText(input->id, u"");
  for (int id : form.resultIds()) host.setItemText(id, u"");
  host.widget()->setProperty(kPressedProperty, QVariantList());
  KeepInputsNow(host, form);
}

void KeepPressBefore(QtDialogHost& host, const FormSpec& form, int button) {
  FormKeeper* keeper = FormKeeper::current();
  if (keeper == nullptr) return;
  // Noted before recording, so the section is in the window's pressed list even when the tape
  // write fails.
  NotePress(host, button);
  const bool wasFailing = !keeper->tapeFault().isEmpty();
  const std::size_t revision = keeper->tapeRevision();
  const QString fault = keeper->recordPress(host, form, button);
  // The revision moves only when an entry was appended, which tells a failed add from a later
  // failure moving old entries to the rotated file and picks the message.
  const bool added = keeper->tapeRevision() != revision;
  TellWrite(host, wasFailing, fault, QStringLiteral("Tape"),
            added ? QStringLiteral("This calculation is on the tape, but %1.")
                  : QStringLiteral("This calculation could not be added to the tape: %1"));
}

void KeepPressAfter(QtDialogHost& host, const FormSpec& form) {
  KeepInputsNow(host, form);
}

void KeepInputsOnClose(QtDialogHost& host, const FormSpec& form) {
  KeepInputsNow(host, form);
}

void KeepInputsNow(QtDialogHost& host, const FormSpec& form) {
  FormKeeper* keeper = FormKeeper::current();
  if (keeper == nullptr) return;
  const bool wasFailing = !keeper->inputsFault().isEmpty();
  const QString fault = keeper->rememberInputs(host, form);
  TellWrite(host, wasFailing, fault, QStringLiteral("Remembered Inputs"),
            QStringLiteral("The inputs of this form could not be kept: %1"));
  // A damaged inputs file found during this write is told at once, not deferred as on opening.
  if (const QString notice = keeper->takeInputsNotice(); !notice.isEmpty()) {
    Warn(host.widget()->window(), QStringLiteral("Remembered Inputs"), notice);
  }
}

void OpenScenarioFile(const QString& path, QtDialogHost& from) {
  FormRequest request;
  try {
    // A file that cannot be read or parsed throws ScenarioError; its text is the whole message and
    // nothing else changes.
    request = ReadScenarioFile(path.toStdString());
  } catch (const ScenarioError& fault) {
    Warn(from.widget()->window(), QStringLiteral("Open Scenario"),
         QString::fromStdString(fault.what()));
    return;
  }
  FormKeeper* keeper = FormKeeper::current();
  // The file goes on the recent list as soon as it parses, whichever window it opens in.
  if (keeper != nullptr) keeper->addRecentScenario(path);
  const auto* calculator = dynamic_cast<const CalculatorForm*>(&from.dialog());
  // The scenario's form is the window's own: the file loads into that window in place, with no new
  // dialog.
  if (calculator != nullptr && &calculator->form() == request.form) {
    FillInputs(from, *request.form, request.run.fields);
    // Results that are no input (a solve key's result is) go: they were another scenario's.
    for (int id : request.form->resultIds()) {
      if (request.form->input(id) == nullptr) from.setItemText(id, u"");
    }
    // Keys are pressed at once, since the window already shows; the file is set after them so
    // their results count as unmodified.
    for (int button : request.run.presses) from.runCommand(button);
    SetScenarioFile(from, *request.form, path);
    RememberScenarioFolder(path);
    return;
  }
  // Another form: a new dialog of the scenario's class, modal over the window of `from`.
  const std::unique_ptr<Dialog> dialog = CreateDialog(request.form->className);
  if (dialog == nullptr) return;
  // Left for the new window's keeping to take as it opens, in place of remembered inputs.
  if (keeper != nullptr) keeper->setPendingRequest(request);
  QtDialogHost host(*dialog, from.widget()->window());
  // Set before onInitDialog, so the path is there when PressWhenShown's deferred presses read it
  // and set the file again.
  SetScenarioFile(host, *request.form, path);
  RememberScenarioFolder(path);
  dialog->onInitDialog(host);
  // Runs modally; the unique_ptr keeps the dialog alive until exec returns.
  host.exec();
}

void AskAndOpenScenario(QtDialogHost& from) {
  QFileDialog dialog(from.widget()->window(), QStringLiteral("Open Scenario"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {QStringLiteral("Vertora scenarios (*.vertora)"), QStringLiteral("All files (*)")});
  dialog.setAccessibleName(QStringLiteral("Open Scenario"));
  if (const QString folder = ScenarioFolder(); !folder.isEmpty()) dialog.setDirectory(folder);
  // Cancelled, or no file chosen: nothing opens.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  OpenScenarioFile(dialog.selectedFiles().front(), from);
}

void InstallSelectorKeeping(QtDialogHost& selector) {
  FormKeeper* keeper = FormKeeper::current();
  auto* bar = selector.widget()->findChild<QMenuBar*>();
  // Needs a keeper and a menu bar with at least one menu, taken as File; otherwise the selector
  // gets none of these items.
  if (keeper == nullptr || bar == nullptr || bar->actions().isEmpty()) return;
  QMenu* file = bar->actions().front()->menu();
  // New items go before File's first item; with an empty menu `exit` is null and they are
  // appended.
  QAction* exit = file->actions().isEmpty() ? nullptr : file->actions().front();

  auto* open = new QAction(QStringLiteral("&Open Scenario..."), file);
  open->setShortcut(QKeySequence::Open);
  QObject::connect(open, &QAction::triggered, file, [&selector] { AskAndOpenScenario(selector); });
  file->insertAction(exit, open);

  auto* recent = new QMenu(QStringLiteral("Open &Recent"), file);
  // The list is rebuilt each time the submenu opens, so files opened from any window show without
  // further wiring.
  QObject::connect(recent, &QMenu::aboutToShow, recent, [recent, keeper, &selector] {
    recent->clear();
    const QStringList paths = keeper->recentScenarios();
    for (int i = 0; i < paths.size(); ++i) {
      const QString path = paths[i];
      // Items are numbered &1, &2 and so on as mnemonics; an ampersand in a file name is doubled
      // so it shows rather than marking a mnemonic.
      QAction* item = recent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
          QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&"))));
      item->setToolTip(path);
      QObject::connect(item, &QAction::triggered, recent,
                       [path, &selector] { OpenScenarioFile(path, selector); });
    }
    // An empty list shows one disabled "(none)" item instead of an empty submenu.
    if (paths.isEmpty()) recent->addAction(QStringLiteral("(none)"))->setEnabled(false);
  });
  file->insertMenu(exit, recent);

  auto* remember = new QAction(QStringLiteral("Remember &Inputs"), file);
  remember->setCheckable(true);
  remember->setChecked(keeper->remembersInputs());
  QObject::connect(remember, &QAction::toggled, file,
                   [keeper](bool on) { keeper->setRemembersInputs(on); });
  file->insertSeparator(exit);
  file->insertAction(exit, remember);
  file->insertSeparator(exit);

  auto* view = new QMenu(QStringLiteral("&View"), bar);
  QAction* tape = view->addAction(QStringLiteral("&Tape"));
  tape->setShortcut(kTapeKeys);
  QObject::connect(tape, &QAction::triggered, view,
                   [&selector] { ShowTapeWindow(selector.widget()->window()); });
  // View goes after the bar's first menu, or at the end when that is the only one.
  bar->insertMenu(bar->actions().size() > 1 ? bar->actions()[1] : nullptr, view);
}

}  // namespace vertora
