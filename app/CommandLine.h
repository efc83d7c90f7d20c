#pragma once

#include <QString>
#include <QStringList>

// What the program was asked on its command line: a GEDCOM file to open at once (as the desktop
// does with "quintolane %f"), or its version or usage.
struct CommandLine {
    QString file;           // empty: none, the window waits for a choice
    QStringList ignored;    // further files: one is opened at a time
    QString unknownOption;  // set when an option is not one of ours
    bool version = false;
    bool help = false;
};

// The arguments after the program's name.
[[nodiscard]] CommandLine readCommandLine(const QStringList& arguments);

[[nodiscard]] QString usageText();
