#include "app/RunController.h"

#include <exception>
#include <filesystem>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "app/QtLocaleFigures.h"
#include "core/NameSwapRun.h"
#include "core/RunObserver.h"
#include "core/TextHelpers.h"
#include "gedzip/FileOrArchiveRun.h"

namespace {

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The window reads regular files only: a pipe or a device would hold the window until something
// writes into it, and a folder holds no lines.
QString notRegularReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) {
        return {};
    }
    return QStringLiteral("Le fichier « ") + path +
           QStringLiteral(
               " » n'est pas un fichier ordinaire (dossier, tube ou périphérique) : "
               "il ne peut pas être traité ici.");
}

}  // namespace

// Turns the run's checkpoints into the controller's signals.
class RunController::Observer final : public quintolane::RunObserver {
public:
    explicit Observer(RunController& controller) : m_controller(controller) {}

    void loaded(std::uint64_t lineCount) override {
        m_lastCheckpoint = (lineCount - 1) / kProgressInterval * kProgressInterval;
        Q_EMIT m_controller.started(lineCount);
    }

    void progress(std::uint64_t lineIndex) override {
        // On a fast machine positions come far more often than a screen shows pictures: of the
        // positions that fall within one picture only the first is told, and the last position
        // of the run always is.
        const auto now = std::chrono::steady_clock::now();
        if (!m_toldOnce || now - m_lastTold >= m_controller.m_settings.frameInterval || lineIndex == m_lastCheckpoint) {
            m_lastTold = now;
            m_toldOnce = true;
            Q_EMIT m_controller.progressed(lineIndex);
        }
    }

    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override {
        (void)lineIndex;
        QCoreApplication::processEvents();
        return m_controller.m_stopRequested;
    }

private:
    RunController& m_controller;
    std::uint64_t m_lastCheckpoint = 0;
    bool m_toldOnce = false;
    std::chrono::steady_clock::time_point m_lastTold{};
};

RunController::RunController(RunSettings settings, QObject* parent) : QObject(parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("RunController"));
    qRegisterMetaType<SavedRun>();
}

bool RunController::savesBesideTheProgram() const {
    return programFolderIsWritable(m_settings.resultFolders);
}

void RunController::requestStop() {
    m_stopRequested = true;
}

void RunController::run(const QString& sourcePath) {
    m_stopRequested = false;
    if (const QString reason = notRegularReason(sourcePath); !reason.isEmpty()) {
        Q_EMIT failed(reason);
        return;
    }
    const ResultFolder folder = chooseResultFolder(m_settings.resultFolders, sourcePath);
    const quintolane::LocaleFigures figures = localeFigures(QLocale::system());
    if (m_settings.beforeLoading) {
        m_settings.beforeLoading();
    }
    Observer observer(*this);
    quintolane::RunResult result;
    try {
        result = quintolane::gedzip::runNameSwapOnFileOrArchive(
            localPath(sourcePath), quintolane::OutputChoice::stampedIn(localPath(folder.path)), observer);
    } catch (const std::exception& error) {
        Q_EMIT failed(QString::fromUtf8(error.what()));
        return;
    }
    if (result.end == quintolane::RunResult::End::Stopped) {
        Q_EMIT stopped();
        return;
    }
    SavedRun saved;
    saved.summary =
        QString::fromStdString(
            quintolane::groupThousands(static_cast<std::int64_t>(result.lineCount), figures.thousandsSeparator)) +
        QStringLiteral(" lignes traitées en ") +
        QString::fromStdString(quintolane::formatDuration(result.elapsedMilliseconds, figures.timeSeparator));
    saved.stamp = QString::fromStdString(result.stamp);
    // The notice names a ".ged" result without its extension, an archive with its ".gdz".
    saved.fileName = QFile::decodeName(result.savedPath.filename().c_str());
    if (saved.fileName.endsWith(QStringLiteral(".ged"))) {
        saved.fileName.chop(4);
    }
    saved.folder = folder;
    Q_EMIT finished(saved);
}
