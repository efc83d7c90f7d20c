#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

// Where a run's result is saved, and what the saved-file notice calls that place.
struct ResultFolder {
    enum class Place {
        ProgramFolder,  // beside the program, as long as a file can be created there
        SourceFolder,   // beside the chosen file
        OtherFolder,    // the user's documents folder, or home
    };

    QString path;  // ends with "/"
    Place place = Place::ProgramFolder;
    QByteArray nativePath{};  // `path` as the system spells it; empty: localPathOfName(path)
};

// The folders a result may go to, in the order they are tried, and how to tell whether a new file
// can be made in one. Tests put in their own.
struct ResultFolderChoices {
    QString programFolder;                                       // empty: the folder of the running program
    QString documentsFolder;                                     // empty: the user's documents folder
    QString homeFolder;                                          // empty: the user's home folder
    std::function<bool(const QString& folder)> canCreateFileIn;  // empty: canCreateFileIn() below
};

// True when a file can be created in `folder`: a hidden file is made there and removed at once,
// which is the only sure test (access() ignores read-only mounts, ACLs and full quotas).
[[nodiscard]] bool canCreateFileIn(const QString& folder);

// The first folder of the choices where a file can be created: the program's folder, else that of
// the source, else the documents folder, else home (which is returned even when nothing works, so
// that the error then names it).
// `sourcePath` is spelt as the system spells it (see LocalPath.h).
[[nodiscard]] ResultFolder chooseResultFolder(const ResultFolderChoices& choices, const QByteArray& sourcePath);

// Whether results go beside the program at all.
[[nodiscard]] bool programFolderIsWritable(const ResultFolderChoices& choices);
