#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <QMetaType>
#include <QObject>
#include <QString>

#include "app/ResultFolder.h"

// How the window's runs are set up. Tests and benchmarks point them elsewhere.
struct RunSettings {
    // Where results may be saved, in the order they are tried.
    ResultFolderChoices resultFolders;
    // How long a screen shows one picture: progress positions that come sooner after the last one
    // told are not told, since no screen could show them. Zero tells every position.
    std::chrono::milliseconds frameInterval{16};
    // Called right before the source is loaded; tests queue the user's clicks and keys there, as
    // if they came while a big file loads.
    std::function<void()> beforeLoading;
};

// What the saved-file notice says of a result.
struct SavedRun {
    QString summary;   // the line count and the time taken, in the user's locale
    QString stamp;     // "_dd-mm-yy_hh-mm-ss", or empty when every line held SURN
    QString fileName;  // the saved file's name as the notice shows it: a ".ged" without it, a ".gdz" whole
    ResultFolder folder;
};
Q_DECLARE_METATYPE(SavedRun)

// One run of the name swap for the window, without any widget: it loads the chosen file, applies
// the rules with the progress and event checkpoints, saves the time-stamped result and tells what
// happened through its signals. Pending events are served at the event checkpoints, so the window
// stays alive and its stop button can be clicked; requestStop() is read right after.
//
// Runs may nest: a slot connected to finished() may wait in an event loop from which a new run is
// started. Each run keeps its own state.
class RunController : public QObject {
    Q_OBJECT

public:
    explicit RunController(RunSettings settings = {}, QObject* parent = nullptr);

    // Whether results would go beside the program: the main button says where they go.
    [[nodiscard]] bool savesBesideTheProgram() const;

    // Runs over the file at `sourcePath` and returns once it has ended and the slots of its last
    // signal (finished, stopped or failed) have returned.
    void run(const QString& sourcePath);

public Q_SLOTS:
    // Stops the current run at its next event checkpoint; nothing is saved then.
    void requestStop();

Q_SIGNALS:
    // The source is loaded and holds `lineCount` lines; no line is processed yet.
    void started(quint64 lineCount);
    // The rules have reached the line `lineIndex` (a multiple of 2500), at most once per picture,
    // and always for the last such line of the run.
    void progressed(quint64 lineIndex);
    // The result was saved.
    void finished(const SavedRun& result);
    // The run was stopped: nothing was saved.
    void stopped();
    // The run could not be done: nothing was saved. `message` names the file and the reason.
    void failed(const QString& message);

private:
    class Observer;

    RunSettings m_settings;
    bool m_stopRequested = false;
};
