#include "app/ResultFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "app/LocalPath.h"
#include "core/TextHelpers.h"

namespace {

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

// The folder of the running program as Qt finds it, which is the system's own answer on Windows
// as on Linux; the core's where no application object exists.
QString runningProgramFolder() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return nameOfLocalPath(QByteArray::fromStdString(quintolane::programFolder()));
}

QString programFolderOf(const ResultFolderChoices& choices) {
    return withTrailingSeparator(choices.programFolder.isEmpty() ? runningProgramFolder() : choices.programFolder);
}

bool writable(const ResultFolderChoices& choices, const QString& folder) {
    return choices.canCreateFileIn ? choices.canCreateFileIn(folder) : canCreateFileIn(folder);
}

}  // namespace

bool canCreateFileIn(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quintolane-essai-XXXXXX")));
    return probe.open();  // removed again when the probe goes
}

bool programFolderIsWritable(const ResultFolderChoices& choices) {
    return writable(choices, programFolderOf(choices));
}

ResultFolder chooseResultFolder(const ResultFolderChoices& choices, const QByteArray& sourcePath) {
    const QString program = programFolderOf(choices);
    if (writable(choices, program)) {
        return {program, ResultFolder::Place::ProgramFolder};
    }
    // The source's folder as the system spells it: its name may be no valid UTF-8.
    QByteArray nativeSource = parentOfLocalPath(absoluteLocalPath(sourcePath));
    if (!nativeSource.endsWith('/')) {
        nativeSource += '/';
    }
    const QString source = QDir::fromNativeSeparators(nameOfLocalPath(nativeSource));
    if (writable(choices, source)) {
        return {source, ResultFolder::Place::SourceFolder, nativeSource};
    }
    const QString documents = withTrailingSeparator(
        choices.documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                          : choices.documentsFolder);
    if (documents != QStringLiteral("/") && writable(choices, documents)) {
        return {documents, ResultFolder::Place::OtherFolder};
    }
    return {withTrailingSeparator(choices.homeFolder.isEmpty() ? QDir::homePath() : choices.homeFolder),
            ResultFolder::Place::OtherFolder};
}
