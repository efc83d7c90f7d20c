#pragma once

#include <functional>

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "app/MainWindow.h"

class QFileDialog;
class QWidget;

// Small helpers shared by the window's tests.
namespace apptest {

// Runs whose results go to `folder` (a folder that can be written), with every progress position
// told.
[[nodiscard]] RunSettings resultsIn(const QString& folder);

// Writes bytes to a new file and returns its full path.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes);

// The files of a folder, by name.
QStringList filesIn(const QString& folder);

QByteArray readFile(const QString& path);

// A GEDCOM-like text of exactly `lines` CR LF lines, none of them a name line.
QByteArray plainLines(int lines);

// Runs `action` once, as soon as a visible top-level widget with this object name exists. It
// polls from whatever event loop is turning, so it works inside dialogs and notice waits; it
// stops waiting when `context` is destroyed.
void whenShown(QObject* context, const QString& objectName, std::function<void(QWidget*)> action);

// The same for the active modal widget, once it is of the given class.
void whenModal(QObject* context, const char* className, std::function<void(QWidget*)> action);

// Types the path into the dialog's name field and opens it.
void typeIntoFileDialog(QFileDialog* dialog, const QString& path);

// Answers the next file dialog with this path, or cancels it when the path is empty; `look` sees the
// dialog first.
void answerFileDialog(QObject* context, const QString& path, const std::function<void(QFileDialog*)>& look = {});

// What one run showed, from the dialog to its notice or error box.
struct RunSeen {
    QString dialogFolder;
    QString savedNotice;
    bool stopNotice = false;
    bool mainButtonEnabledDuringStopNotice = true;
    bool windowShownDuringNotice = false;
    QString errorTitle;
    QString errorText;
    QMessageBox::Icon errorIcon = QMessageBox::NoIcon;
    int lastBarValue = -1;
};

// Calls `start`, which begins a run in the window, and answers what the run shows: the file
// dialog with `typedPath` (cancelled when empty), the saved-file notice with OK, the error box
// with OK. `stopAt`, when not negative, queues a click of the stop button once the bar reaches that
// position. Returns once `start` has returned and no notice is left.
RunSeen watchRun(MainWindow& window, const std::function<void()>& start, const QString& typedPath = {},
                 int stopAt = -1);

// A control of the form by its object name; fails the test when it does not exist.
template <typename Control>
Control* control(const MainWindow& form, const char* name) {
    auto* found = form.findChild<Control*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no control named %s", name);
    }
    return found;
}

}  // namespace apptest
