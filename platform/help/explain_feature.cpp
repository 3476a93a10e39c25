/*
 * Adds an Explain command to each form's window and fills it in after every press. afterPress
 * stores that press's text in the action's data, which is a map from button number (as a string)
 * to text, and then enables the action. ExplanationOf joins the map: the whole-worksheet entry
 * first, then the sections in form order. Show puts the result in an ExplainDialog, or in a
 * message box when it is empty. afterPress finds the action again by its object name, so
 * addToFormWindow must run first.
 */
#include "platform/help/explain_feature.h"

#include <QAction>
#include <QMessageBox>
#include <QVariantMap>
#include <exception>

#include "app/form_formulas.h"
#include "forms/explain.h"
#include "forms/utf.h"
#include "platform/help/explain_dialog.h"
#include "platform/window/command_keys.h"
#include "platform/window/qt_dialog_host.h"
#include "platform/window/qt_text.h"

namespace vertora {
namespace {

// The object name that ExplainAction searches for among the window's direct children.
constexpr char kExplainAction[] = "vertora-explain";
// The action's data: the explanation of each section's last press, by its
// button; a worksheet that explains itself as a whole keeps one, under 0.
constexpr int kWholeWorksheet = 0;

// Returns nullptr for a window that never got the action; both callers check for that.
QAction* ExplainAction(const QWidget* window) {
  return window->findChild<QAction*>(QString::fromLatin1(kExplainAction),
                                     Qt::FindDirectChildrenOnly);
}

// The press explained as it stands now, before the user changes a field.
QString ExplainNow(const QtDialogHost& host, const FormSpec& form, const Section& section) {
  try {
    // A form with formulas explains the pressed section. Otherwise an explainer is used only if
    // the form has one and the dialog is a CalculatorForm, reading from its field memory. Any
    // other form gives an empty string, which adds nothing when ExplanationOf joins the entries.
    if (const FormFormulas* formulas = FormulasOf(form))
      return ToQt(ExplainPress(form, *formulas, section, host));
    const WorksheetExplainer explain = WorksheetExplainerOf(form);
    const auto* calculator = dynamic_cast<const CalculatorForm*>(&host.dialog());
    if (explain != nullptr && calculator != nullptr)
      return ToQt(explain(host, calculator->fieldMemory()));
  } catch (const std::exception& error) {
    // Formula texts that lag behind their form: said, the press itself kept.
    return QStringLiteral("No explanation of this press: %1\n")
        .arg(QString::fromUtf8(error.what()));
  }
  return {};
}

class ExplainFeature : public WindowFeature {
 public:
  void addToFormWindow(QtDialogHost& host, const FormSpec& form) override {
    QWidget* window = host.widget()->window();
    // A separator goes before Explain only when the window already has commands, so the list never
    // starts with one.
    if (!window->actions().isEmpty()) {
      auto* separator = new QAction(window);
      separator->setSeparator(true);
      window->addAction(separator);
    }
    QAction* explain = AddWindowCommand(window, QStringLiteral("&Explain"), kExplainKeys,
                                        [window, &host, &form] { Show(window, host, form); });
    explain->setObjectName(QString::fromLatin1(kExplainAction));
    // Stays disabled until afterPress stores a first explanation.
    explain->setEnabled(false);
  }

  void afterPress(QtDialogHost& host, const FormSpec& form, int button) override {
    QAction* explain = ExplainAction(host.widget()->window());
    const Section* section = form.section(button);
    // A button with no section, or a window without the action, records nothing and leaves the
    // action as it was.
    if (explain == nullptr || section == nullptr) return;
    QVariantMap explained = explain->data().toMap();
    // A form without formulas keeps one entry, under 0, and each press overwrites it. A form with
    // formulas keeps one entry per button: pressing 3 then 5 leaves entries "3" and "5", and
    // Explain shows both in section order. Pressing 3 again replaces only "3".
    const bool whole = FormulasOf(form) == nullptr;
    explained.insert(QString::number(whole ? kWholeWorksheet : button),
                     ExplainNow(host, form, *section));
    explain->setData(explained);
    explain->setEnabled(true);
  }

 private:
  static void Show(QWidget* window, QtDialogHost& host, const FormSpec& form) {
    const QString text = ExplanationOf(window, form);
    const QString caption = QString::fromUtf8(form.caption.data(), qsizetype(form.caption.size()));
    // An empty text means no stored entry had any words, for example a formula form whose pressed
    // section wrote no figures.
    if (text.isEmpty()) {
      QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Explain"),
                      FormulasOf(form) != nullptr
                          // A section that opens a report rather than writing figures.
                          ? QStringLiteral("This press wrote no figures to explain.")
                          : QStringLiteral("No explanation for this worksheet yet."),
                      QMessageBox::Ok, window);
      box.exec();
      return;
    }
    ExplainDialog dialog(caption, text, window);
    AddFeaturesToFormDialog(dialog, host, form);  // F1: the form's page
    dialog.exec();
  }
};

}  // namespace

// Entry 0 comes first, then each section's entry in the order of form.sections. Keys that were
// never stored give empty strings, so only pressed sections add text.
QString ExplanationOf(QWidget* formWindow, const FormSpec& form) {
  const QAction* explain = ExplainAction(formWindow);
  if (explain == nullptr) return {};
  const QVariantMap explained = explain->data().toMap();
  QString text = explained.value(QString::number(kWholeWorksheet)).toString();
  for (const Section& section : form.sections)
    text += explained.value(QString::number(section.button)).toString();
  return text;
}

std::unique_ptr<WindowFeature> MakeExplainFeature() {
  return std::make_unique<ExplainFeature>();
}

}  // namespace vertora
