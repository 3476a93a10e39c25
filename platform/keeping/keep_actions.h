// The desktop's side of keeping work: remembered inputs and the tape on
// every press of a form, scenario files opened and saved, and the menu
// items for them (keeping_feature brings them to every form's window).
// Everything here acts only while a FormKeeper is installed
// (FormKeeper::install).
#pragma once

#include <QString>

namespace vertora {

class DialogHost;
class QtDialogHost;
struct FormSpec;

// A form's window as it opens: Open (Ctrl+O), Save (Ctrl+S), Save As
// (Ctrl+Shift+S) and Clear (Ctrl+Shift+Delete) as shortcuts and in its
// context menu; its remembered inputs, or a scenario's, in its fields.
void InstallFormKeeping(QtDialogHost& host, const FormSpec& form);
// The selector: File → Open..., Open Recent, Remember Inputs; View → Tape.
void InstallSelectorKeeping(QtDialogHost& selector);

// Around each press of a section of a form's window: the tape entry,
// synced before the press shows anything, then the inputs kept.
void KeepPressBefore(QtDialogHost& host, const FormSpec& form, int button);
void KeepPressAfter(QtDialogHost& host, const FormSpec& form);
// As a form's window closes.
void KeepInputsOnClose(QtDialogHost& host, const FormSpec& form);
// Keeps the window's inputs; a failure is told in a message box when it is
// new, and in a line at the foot of the window ("Not saved: disk full")
// until a write to the data folder succeeds.
void KeepInputsNow(QtDialogHost& host, const FormSpec& form);

// Opens a scenario file over the window `from`: its form with its inputs,
// its keys pressed; in `from` itself when it is that form's window. A file
// that cannot open is told in one message box and changes nothing.
void OpenScenarioFile(const QString& path, QtDialogHost& from);
// Asks for a scenario file and opens it.
void AskAndOpenScenario(QtDialogHost& from);

// Empties a form's inputs and results.
void ClearForm(QtDialogHost& host, const FormSpec& form);

}  // namespace vertora
