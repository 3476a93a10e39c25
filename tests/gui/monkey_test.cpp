// Monkey test: every form on the real QtDialogHost, fed random texts (empty,
// 1 MB, Unicode, signs, points, digits) and random presses of its section
// buttons, with every modal window closed as soon as it shows. After each
// press: the inputs are as they were, the other sections' results too, and
// the pressed section shows what the memory host shows for the same texts,
// with the same message boxes, in a shape a result field may hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/catalogue.h"
#include "forms/headless_run.h"
#include "fuzz/result_shape.h"
#include "platform/window/controls.h"
#include "platform/window/qt_dialog_host.h"

namespace vertora {
namespace {

constexpr unsigned kSeed = 20261215;
constexpr int kPressesPerForm = 20;

// Random field texts, mostly short, some of them valid numbers so that the
// formulas run too.
class TextMonkey {
 public:
  explicit TextMonkey(unsigned seed) : random_(seed) {}

  QString next() {
    const int kind = pick(100);
    if (kind < 10) return {};
    if (kind < 12) return huge();
    if (kind < 45) return nextNumber();
    if (kind < 60) return from(QStringLiteral("0123456789.-+eE ,\t"), 1 + pick(12));
    if (kind < 75) return unicode();
    return edgeCase();
  }

  // A text every rule of its sign accepts, zeros included for the guards.
  QString nextNumber() {
    if (pick(8) == 0) return QStringLiteral("0");
    QString text = pick(4) == 0 ? QStringLiteral("-") : QString();
    text += digits(1 + pick(9));
    if (pick(2) == 0) text += QLatin1Char('.') + digits(1 + pick(6));
    return text;
  }

  // Whether every field of the next press gets a number, so that the formulas run.
  bool numbersOnly() { return pick(3) == 0; }

 private:
  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

  QString from(const QString& alphabet, int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += alphabet[pick(alphabet.size())];
    return text;
  }

  QString digits(int length) { return from(QStringLiteral("0123456789"), length); }

  // A megabyte of digits, sometimes with a point or a stray letter in it.
  QString huge() {
    QString text(1 << 20, QLatin1Char('7'));
    const int position = pick(text.size());
    if (pick(2) == 0) text[position] = pick(2) == 0 ? QLatin1Char('.') : QLatin1Char('x');
    return text;
  }

  QString unicode() {
    static const QStringList pieces = {QStringLiteral("\uFF11"),
                                       QStringLiteral("\u0663"),  // full-width 1, Arabic 3
                                       QStringLiteral("\u2212"),
                                       QStringLiteral("\u00A0"),  // minus sign, no-break space
                                       QStringLiteral("\u202E"),
                                       QStringLiteral("\u0301"),  // right-to-left, accent
                                       QStringLiteral("\U0001F600"),
                                       QStringLiteral("\u20AC"),  // emoji, euro
                                       QString(QChar(0xD800)),
                                       QStringLiteral("\uFEFF"),  // lone surrogate, BOM
                                       QStringLiteral("\u0105\u010D"),
                                       QStringLiteral("5"),
                                       QStringLiteral("."),
                                       QStringLiteral("-")};
    QString text;
    for (int i = 1 + pick(6); i > 0; --i) text += pieces[pick(pieces.size())];
    return text;
  }

  QString edgeCase() {
    static const QStringList cases = {
        QStringLiteral("0"),
        QStringLiteral("-0"),
        QStringLiteral("-"),
        QStringLiteral("0.0"),
        QStringLiteral("00"),
        QStringLiteral("-.5"),
        QStringLiteral("007.50"),
        QStringLiteral("1e5"),
        QStringLiteral("+5"),
        QStringLiteral(" 5"),
        QStringLiteral("5."),
        QStringLiteral(".5"),
        QString(400, QLatin1Char('9')),
        QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('1')};
    return cases[pick(cases.size())];
  }

  std::mt19937 random_;
};

// Closes each modal window as soon as it shows: message boxes by OK, which
// it records, anything else (the payment plan's report) by Cancel.
class ModalCloser : public QObject {
 public:
  ModalCloser() { qApp->installEventFilter(this); }
  ~ModalCloser() override { qApp->removeEventFilter(this); }

  std::vector<ShownMessage> takeMessages() { return std::exchange(messages_, {}); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal()) return false;
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      messages_.push_back({box->text().toStdU16String(), box->windowTitle().toStdU16String()});
    }
    QPointer<QDialog> window(dialog);
    QTimer::singleShot(0, dialog, [window] {
      if (auto* box = qobject_cast<QMessageBox*>(window.data())) {
        box->button(QMessageBox::Ok)->click();
      } else if (window) {
        window->reject();
      }
    });
    return false;
  }

 private:
  std::vector<ShownMessage> messages_;
};

// The text of every input and result field of a form, by id.
std::map<int, std::u16string> FieldTexts(const FormSpec& form, const QtDialogHost& host) {
  std::map<int, std::u16string> texts;
  for (const Section& section : form.sections) {
    for (const Input& input : section.inputs) texts[input.id] = host.itemText(input.id);
    for (const Result& result : section.results) texts[result.id] = host.itemText(result.id);
  }
  return texts;
}

// What the memory host shows for one press of `section` on these texts.
HeadlessOutcome PressInMemory(const FormSpec& form, const Section& section,
                              const std::map<int, std::u16string>& before) {
  HeadlessRequest request;
  request.presses = {section.button};
  for (const Input& input : section.inputs)
    request.fields.emplace_back(input.id, before.at(input.id));
  // A solver's own field, which a refused press leaves as it was.
  for (const Result& result : section.results) {
    if (form.input(result.id) != nullptr)
      request.fields.emplace_back(result.id, before.at(result.id));
  }
  return RunHeadless(form, request);
}

void Monkey(const FormSpec& form, TextMonkey& texts, std::mt19937& random, ModalCloser& closer) {
  const std::unique_ptr<Dialog> dialog = CreateDialog(form.className);
  ASSERT_NE(dialog, nullptr);
  QtDialogHost host(*dialog, nullptr);
  dialog->onInitDialog(host);
  host.widget()->show();

  for (int press = 0; press < kPressesPerForm; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    const bool numbersOnly = texts.numbersOnly();
    for (const Section& section : form.sections) {
      for (const Input& input : section.inputs) {
        QWidget* field = host.control(input.id);
        ASSERT_NE(field, nullptr) << "input " << input.id << " has no field";
        // A choice keeps a keyword of its own when given another text.
        SetControlText(field, numbersOnly ? texts.nextNumber() : texts.next());
      }
    }
    const Section& section =
        form.sections[std::uniform_int_distribution<size_t>(0, form.sections.size() - 1)(random)];
    auto* button = qobject_cast<QAbstractButton*>(host.control(section.button));
    ASSERT_NE(button, nullptr) << "button " << section.button;

    const std::map<int, std::u16string> before = FieldTexts(form, host);
    button->click();
    const std::vector<ShownMessage> messages = closer.takeMessages();
    const std::map<int, std::u16string> after = FieldTexts(form, host);
    const HeadlessOutcome expected = PressInMemory(form, section, before);

    EXPECT_EQ(messages, expected.messages) << "message boxes as on the memory host";
    for (const Section& other : form.sections) {
      for (const Input& input : other.inputs) {
        const bool solved = std::any_of(section.results.begin(), section.results.end(),
                                        [&](const Result& r) { return r.id == input.id; });
        if (solved) continue;  // a solver writes into the field of what it solves
        EXPECT_EQ(after.at(input.id), before.at(input.id)) << "a press changed input " << input.id;
      }
      for (const Result& result : other.results) {
        // Sections may share result fields (a bond's accrued interest): the
        // pressed section's own results check those.
        if (&other != &section && std::any_of(section.results.begin(), section.results.end(),
                                              [&](const Result& r) { return r.id == result.id; })) {
          continue;
        }
        const std::u16string& shown = after.at(result.id);
        // A solver's field that another section solves holds what was typed.
        if (&other != &section && form.input(result.id) != nullptr) continue;
        // A refused press leaves a solver's own field as it was typed.
        const bool keptAsTyped = form.input(result.id) != nullptr && shown == before.at(result.id);
        EXPECT_TRUE(keptAsTyped || IsResultFieldText(result.format, shown))
            << "result " << result.id << " holds "
            << QString::fromStdU16String(shown).toStdString();
        if (&other != &section) {
          EXPECT_EQ(shown, before.at(result.id)) << "another section's result " << result.id;
          continue;
        }
        for (const auto& [id, text] : expected.results) {
          if (id != result.id) continue;
          EXPECT_EQ(shown, text) << "result " << id << " as on the memory host";
        }
      }
    }
    if (testing::Test::HasFailure()) return;  // one broken press tells enough
  }
}

TEST(MonkeyTest, EveryFormSurvivesRandomTextsAndPresses) {
  TextMonkey texts(kSeed);
  std::mt19937 random(kSeed);
  ModalCloser closer;
  for (const FormSpec* form : AllForms()) {
    SCOPED_TRACE(std::string(form->className));
    Monkey(*form, texts, random, closer);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace vertora
