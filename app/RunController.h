#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>

#include "app/ResultFolder.h"

class QThread;

// How the window's runs are set up. Tests and benchmarks point them elsewhere.
struct RunSettings {
    // Where results may be saved, in the order they are tried.
    ResultFolderChoices resultFolders;
    // How long a screen shows one picture: progress positions that come sooner after the last one
    // told are not told, since no screen could show them. Zero tells every position.
    std::chrono::milliseconds frameInterval{16};
    // Called on the run's own thread at every progress checkpoint (each 2500th line), after its
    // position is told and before the stop flag is read there (each 20000th line). Tests hold the
    // run at a line of their choosing there, or ask for a stop from the run's thread.
    std::function<void(std::uint64_t lineIndex)> atCheckpoint;
};

// What the saved-file notice says of a result.
struct SavedRun {
    QString summary;   // the line count and the time taken, in the user's locale
    QString stamp;     // "_dd-mm-yy_hh-mm-ss", or empty when every line held SURN
    QString fileName;  // the saved file's name as the notice shows it: a ".ged" without it, a ".gdz" whole
    ResultFolder folder;
};
Q_DECLARE_METATYPE(SavedRun)

namespace quintolane {
class NameSwapReview;
class RecordChoice;
}  // namespace quintolane

// What a run does when it is not the name swap of every record of its file.
struct RunRequest {
    // It only reviews the file: nothing is written, and it ends with reviewed().
    bool reviewOnly = false;
    // The records the swap may change; none: every record.
    std::shared_ptr<const quintolane::RecordChoice> choice;
    // The review the choice was made from: a source that has changed since is refused.
    std::shared_ptr<const quintolane::NameSwapReview> madeFrom;
};

// A file reviewed: what a run would change in it, record by record.
struct ReviewedFile {
    QByteArray sourcePath;  // as the system spells it
    std::shared_ptr<quintolane::NameSwapReview> review;
};
Q_DECLARE_METATYPE(ReviewedFile)

// Runs the name swap for the window, one run at a time, each on a thread of its own: it loads the
// chosen file or archive, applies the rules with the progress and stop checkpoints, saves the
// time-stamped result and tells what happens through its signals, which always come on the
// controller's own thread. The window stays free meanwhile; nothing it does, a modal window
// included, holds the run up.
class RunController : public QObject {
    Q_OBJECT

public:
    explicit RunController(RunSettings settings = {}, QObject* parent = nullptr);
    // A run still under way is stopped, and its thread waited for.
    ~RunController() override;
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // Whether results would go beside the program: the main button says where they go.
    [[nodiscard]] bool savesBesideTheProgram() const;

    // Starts a run over the file at `sourcePath`, spelt as the system spells it (see LocalPath.h),
    // and returns at once; false, and nothing started, while another run is under way. The run
    // ends with exactly one of finished, stopped or failed; by then the controller is free again,
    // so that a slot of that signal may start the next run. A stamped name that is taken, by an
    // earlier result or by a run of another window that ended in the same second, is never
    // replaced: the result gets "-2", "-3"… before its extension.
    // With a request, the run reviews the file or changes only the records chosen (see RunRequest).
    bool start(const QByteArray& sourcePath, const RunRequest& request = {});
    // The same for a path as Qt spells it.
    bool start(const QString& sourcePath, const RunRequest& request = {});

    // Where the run under way, or the last one, saves its result.
    [[nodiscard]] const ResultFolder& resultFolder() const { return m_folder; }

    // From start() until the signal that ends the run has been sent.
    [[nodiscard]] bool isRunning() const;

public Q_SLOTS:
    // Stops the current run at its next event checkpoint; nothing is saved then. Safe from any
    // thread.
    void requestStop();

Q_SIGNALS:
    // The source is loaded and holds `lineCount` lines; no line is processed yet.
    void started(quint64 lineCount);
    // The rules have reached the line `lineIndex` (a multiple of 2500), at most once per picture,
    // and always for the last such line of the run.
    void progressed(quint64 lineIndex);
    // For an archive, before the pass: `done` of about `total` bytes of gedcom.ged taken out of
    // it; after the pass: of the new archive written. At most once per picture, and always at the
    // end of the step.
    void unpacking(quint64 done, quint64 total);
    void packing(quint64 done, quint64 total);
    // The result was saved.
    void finished(const SavedRun& result);
    // A run that only reviews its file is over: the review holds what a run would change.
    void reviewed(const ReviewedFile& file);
    // The run was stopped: nothing was saved.
    void stopped();
    // The run could not be done: nothing was saved. `message` names the file and the reason.
    void failed(const QString& message);

private:
    class Observer;
    struct Outcome;

    RunSettings m_settings;
    ResultFolder m_folder;
    // On the run's thread: the run itself, and what it gives.
    void run(Outcome& outcome, const QByteArray& sourcePath, const QByteArray& folderPath,
             const std::shared_ptr<const quintolane::RecordChoice>& choice, bool reviewOnly, bool changedSinceReview);
    // On the controller's thread: the signal that ends the run.
    void tellEnd(const Outcome& outcome, const ResultFolder& folder, const QByteArray& sourcePath, bool reviewOnly);

    std::atomic<bool> m_stopRequested{false};
    bool m_running = false;  // from start() until the run's end is told
    // The threads of the runs, until they end: a run's thread frees what it leaves after its end
    // is told, while the next run may have started.
    std::vector<QThread*> m_threads;
};
