#include "app/RunController.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <QLocale>
#include <QThread>

#include "app/LocalPath.h"
#include "app/QtLocaleFigures.h"
#include "core/NameSwapRun.h"
#include "core/RunObserver.h"
#include "core/SystemErrorText.h"
#include "core/TextHelpers.h"
#include "gedzip/FileOrArchiveRun.h"

namespace {

// The window reads regular files only: a pipe or a device would hold the run until something
// writes into it, and a folder holds no lines.
QString notRegularReason(const QByteArray& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(filesystemPath(path), error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
        return {};
    }
    return QStringLiteral("Le fichier « ") + shownLocalPath(path) +
           QStringLiteral(
               " » n'est pas un fichier ordinaire (dossier, tube ou périphérique) : "
               "il ne peut pas être traité ici.");
}

}  // namespace

// How a run ended, as its thread leaves it.
struct RunController::Outcome {
    std::optional<quintolane::RunResult> result;  // empty when the run failed
    QString failure;
};

// Lives on the run's thread: turns its checkpoints into the controller's signals, sent on the
// controller's thread, and reads the stop flag.
class RunController::Observer final : public quintolane::RunObserver {
public:
    explicit Observer(RunController& controller) : m_controller(controller) {}

    void loaded(std::uint64_t lineCount) override {
        m_lastCheckpoint = (lineCount - 1) / kProgressInterval * kProgressInterval;
        tell([lineCount](RunController& controller) { Q_EMIT controller.started(lineCount); });
    }

    void progress(std::uint64_t lineIndex) override {
        // On a fast machine positions come far more often than a screen shows pictures: of the
        // positions that fall within one picture only the first is told, and the last position
        // of the run always is.
        const auto now = std::chrono::steady_clock::now();
        if (!m_toldOnce || now - m_lastTold >= m_controller.m_settings.frameInterval || lineIndex == m_lastCheckpoint) {
            m_lastTold = now;
            m_toldOnce = true;
            tell([lineIndex](RunController& controller) { Q_EMIT controller.progressed(lineIndex); });
        }
        if (m_controller.m_settings.atCheckpoint) {
            m_controller.m_settings.atCheckpoint(lineIndex);
        }
    }

    void stepProgress(Step step, std::uint64_t done, std::uint64_t total) override {
        const auto now = std::chrono::steady_clock::now();
        if (m_toldOnce && now - m_lastTold < m_controller.m_settings.frameInterval && done < total) {
            return;
        }
        m_lastTold = now;
        m_toldOnce = true;
        if (step == Step::Unpacking) {
            tell([done, total](RunController& controller) { Q_EMIT controller.unpacking(done, total); });
        } else {
            tell([done, total](RunController& controller) { Q_EMIT controller.packing(done, total); });
        }
    }

    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override {
        (void)lineIndex;
        return m_controller.m_stopRequested.load();
    }

private:
    // Queued to the controller's thread, in the order told.
    template <typename Signal>
    void tell(Signal send) {
        RunController* controller = &m_controller;
        QMetaObject::invokeMethod(
            controller, [controller, send] { send(*controller); }, Qt::QueuedConnection);
    }

    RunController& m_controller;
    std::uint64_t m_lastCheckpoint = 0;
    bool m_toldOnce = false;
    std::chrono::steady_clock::time_point m_lastTold{};
};

RunController::RunController(RunSettings settings, QObject* parent) : QObject(parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("RunController"));
    qRegisterMetaType<SavedRun>();
    qRegisterMetaType<ReviewedFile>();
}

RunController::~RunController() {
    // What they would still tell goes nowhere: their queued signals go with this object.
    requestStop();
    for (QThread* thread : m_threads) {
        thread->wait();
        delete thread;
    }
}

bool RunController::savesBesideTheProgram() const {
    return programFolderIsWritable(m_settings.resultFolders);
}

bool RunController::isRunning() const {
    return m_running;
}

void RunController::requestStop() {
    m_stopRequested.store(true);
}

bool RunController::start(const QString& sourcePath, const RunRequest& request) {
    return start(localPathOfName(sourcePath), request);
}

bool RunController::start(const QByteArray& sourcePath, const RunRequest& request) {
    if (isRunning()) {
        return false;
    }
    m_stopRequested.store(false);
    m_running = true;
    m_folder = chooseResultFolder(m_settings.resultFolders, sourcePath);
    const ResultFolder folder = m_folder;
    const QByteArray folderPath = folder.nativePath.isEmpty() ? localPathOfName(folder.path) : folder.nativePath;
    // The review a choice was made from is asked about here, before the run: it then goes with its
    // window, while the run goes on, rather than after the run, before its end is told.
    const bool changedSinceReview = request.madeFrom && request.madeFrom->sourceChanged();
    QThread* thread = QThread::create([this, sourcePath, folderPath, folder, choice = request.choice,
                                       reviewOnly = request.reviewOnly, changedSinceReview] {
        auto outcome = std::make_shared<Outcome>();
        std::vector<std::shared_ptr<void>> leftovers;
        run(*outcome, sourcePath, folderPath, choice, reviewOnly, changedSinceReview);
        if (outcome->result) {
            leftovers = std::move(outcome->result->leftovers);
        }
        // Told after everything the run told, as it is queued after it; what the run leaves is
        // freed here, after the result is on its way, rather than on the window's thread or
        // before the result is shown.
        QMetaObject::invokeMethod(
            this,
            [this, outcome, folder, sourcePath, reviewOnly] { tellEnd(*outcome, folder, sourcePath, reviewOnly); },
            Qt::QueuedConnection);
        leftovers.clear();
    });
    thread->setObjectName(QStringLiteral("RunThread"));
    m_threads.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        thread->wait();
        std::erase(m_threads, thread);
        delete thread;
    });
    thread->start();
    return true;
}

void RunController::run(Outcome& outcome, const QByteArray& sourcePath, const QByteArray& folderPath,
                        const std::shared_ptr<const quintolane::RecordChoice>& choice, bool reviewOnly,
                        bool changedSinceReview) {
    if (const QString reason = notRegularReason(sourcePath); !reason.isEmpty()) {
        outcome.failure = reason;
        return;
    }
    // The choice was made from what the review showed: it holds for that text only.
    if (changedSinceReview) {
        outcome.failure = QStringLiteral("Le fichier « ") + shownLocalPath(sourcePath) +
                          QStringLiteral(
                              " » a changé depuis sa vérification : rien n'a été écrit. Vérifiez-le de "
                              "nouveau avant d'enregistrer.");
        return;
    }
    Observer observer(*this);
    quintolane::PassOptions options;
    options.choice = choice;
    options.review = reviewOnly;
    try {
        outcome.result = quintolane::gedzip::runNameSwapOnFileOrArchive(
            filesystemPath(sourcePath),
            reviewOnly ? quintolane::OutputChoice::nothing()
                       : quintolane::OutputChoice::stampedIn(filesystemPath(folderPath),
                                                             quintolane::OutputChoice::WhenNameTaken::AddNumber),
            observer, options);
    } catch (const std::exception& error) {
        outcome.failure = QString::fromStdString(quintolane::errorText(error));
    }
}

void RunController::tellEnd(const Outcome& outcome, const ResultFolder& folder, const QByteArray& sourcePath,
                            bool reviewOnly) {
    m_running = false;
    if (!outcome.result) {
        Q_EMIT failed(outcome.failure);
        return;
    }
    const quintolane::RunResult& result = *outcome.result;
    if (result.end == quintolane::RunResult::End::Stopped) {
        Q_EMIT stopped();
        return;
    }
    if (reviewOnly) {
        Q_EMIT reviewed({sourcePath, result.review});
        return;
    }
    const quintolane::LocaleFigures figures = localeFigures(QLocale::system());
    SavedRun saved;
    saved.summary =
        QString::fromStdString(
            quintolane::groupThousands(static_cast<std::int64_t>(result.lineCount), figures.thousandsSeparator)) +
        QStringLiteral(" lignes traitées en ") +
        QString::fromStdString(quintolane::formatDuration(result.elapsedMilliseconds, figures.timeSeparator));
    saved.stamp = QString::fromStdString(result.stamp);
    // The notice names a ".ged" result without its extension, an archive with its ".gdz".
    saved.fileName = nameOfLocalPath(localPathOf(result.savedPath.filename()));
    if (saved.fileName.endsWith(QStringLiteral(".ged"))) {
        saved.fileName.chop(4);
    }
    saved.folder = folder;
    Q_EMIT finished(saved);
}
