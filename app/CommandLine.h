#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the program was asked on its command line: GEDCOM files to process one after the other (as
// the desktop gives them with "quintolane %F"), or its version or usage. Arguments are taken as
// the bytes the system gave, so that a file whose name is no valid UTF-8 still opens.
struct CommandLine {
    QList<QByteArray> files;  // in the order given; empty: the window waits for a choice
    QString unknownOption;    // set when an option is not one of ours
    bool version = false;
    bool help = false;
};

// The arguments after the program's name.
[[nodiscard]] CommandLine readCommandLine(const QList<QByteArray>& arguments);

// The arguments after the program's name in a main()'s argc and argv.
[[nodiscard]] QList<QByteArray> argumentsAfterTheProgram(int argc, const char* const* argv);

// The arguments after the program's name that are left once the application object has taken
// its own, spelt as local paths are (LocalPath.h): on Linux those of argc and argv; on Windows
// those of the wide command line, since argv holds the ANSI code page's version of every name.
[[nodiscard]] QList<QByteArray> argumentsLeftToTheProgram(int argc, const char* const* argv);

[[nodiscard]] QString usageText();
