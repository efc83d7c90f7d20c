#include "app/ResultFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/TextHelpers.h"

namespace {

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

QString programFolderOf(const ResultFolderChoices& choices) {
    return withTrailingSeparator(choices.programFolder.isEmpty() ? QString::fromStdString(quintolane::programFolder())
                                                                 : choices.programFolder);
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

ResultFolder chooseResultFolder(const ResultFolderChoices& choices, const QString& sourcePath) {
    const QString program = programFolderOf(choices);
    if (writable(choices, program)) {
        return {program, ResultFolder::Place::ProgramFolder};
    }
    const QString source = withTrailingSeparator(QFileInfo(sourcePath).absolutePath());
    if (writable(choices, source)) {
        return {source, ResultFolder::Place::SourceFolder};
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
