#pragma once

#include <QString>

// A file name as one types it on the system's command line, for the hints that show a command:
// as it is when nothing in it means anything to the shell, quoted otherwise (in single quotes for
// a POSIX shell, in double quotes for cmd.exe, where no file name holds a double quote), and from
// the current folder when it starts with a dash, which would make it an option.
[[nodiscard]] QString commandLineWord(const QString& name);
