#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <QByteArray>
#include <QMessageBox>
#include <QSemaphore>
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

// Removes, when it goes, a file whose name is given as the bytes the system takes: QTemporaryDir
// cannot remove a name that is no valid UTF-8.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QByteArray path) : m_path(std::move(path)) {}
    ~RemovedAtEnd();
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QByteArray m_path;
};

// Writes bytes to a new file and returns its full path.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes);

// The files of a folder, by name.
QStringList filesIn(const QString& folder);

QByteArray readFile(const QString& path);

// A GEDCOM-like text of exactly `lines` CR LF lines, none of them a name line.
QByteArray plainLines(int lines);

// Runs `action` once, as soon as a visible top-level widget with this object name exists. It
// polls from the event loop; it stops waiting when `context` is destroyed.
void whenShown(QObject* context, const QString& objectName, std::function<void(QWidget*)> action);

// The same for the active modal widget, once it is of the given class.
void whenModal(QObject* context, const char* className, std::function<void(QWidget*)> action);

// Holds a run on its own thread at one of its checkpoints until the test lets it go on: what the
// test does meanwhile happens while the run is surely under way, at that line.
class CheckpointGate {
public:
    explicit CheckpointGate(std::uint64_t lineIndex) : m_lineIndex(lineIndex) {}
    ~CheckpointGate() { release(); }
    CheckpointGate(const CheckpointGate&) = delete;
    CheckpointGate& operator=(const CheckpointGate&) = delete;

    // For RunSettings::atCheckpoint.
    [[nodiscard]] std::function<void(std::uint64_t)> hook() {
        return [this](std::uint64_t lineIndex) {
            if (lineIndex == m_lineIndex) {
                m_reached.release();
                m_open.acquire();
            }
        };
    }
    // Waits until the run is held at the line; false when it does not get there in time.
    [[nodiscard]] bool waitUntilHeld(int milliseconds = 30000) { return m_reached.tryAcquire(1, milliseconds); }
    // Lets the run go on; later calls do nothing.
    void release() {
        if (!m_released) {
            m_released = true;
            m_open.release();
        }
    }

private:
    std::uint64_t m_lineIndex;
    QSemaphore m_reached;
    QSemaphore m_open;
    bool m_released = false;
};

// Types the path into the dialog's name field and opens it.
void typeIntoFileDialog(QFileDialog* dialog, const QString& path);

// Answers the next file dialog with this path, or cancels it when the path is empty; `look` sees the
// dialog first.
void answerFileDialog(QObject* context, const QString& path, const std::function<void(QFileDialog*)>& look = {});

// What one run showed, from the dialog to its notice or error box.
struct RunSeen {
    bool ended = false;  // false: the dialog was cancelled, or the run did not end in time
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
// dialog with `typedPath` (cancelled when empty), the saved-file notice with OK as soon as it
// shows, the error box with OK before it shows. Returns once the run has ended and no notice of it
// is left, or once the dialog was cancelled.
RunSeen watchRun(MainWindow& window, const std::function<void()>& start, const QString& typedPath = {});

// What a window showed for files run in turn.
struct BatchSeen {
    bool ended = false;        // false: the window still had something to do when the wait ran out
    QStringList savedNotices;  // the texts of the saved-file notices, in order
    QStringList errorTexts;    // the texts of the error boxes, in order
    int stopNotices = 0;
};

// Calls `start`, which gives the window files to run, and answers every saved-file notice with OK
// as soon as it shows and every error box before it shows. Returns once the window has nothing
// left to do.
BatchSeen watchBatch(MainWindow& window, const std::function<void()>& start);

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
