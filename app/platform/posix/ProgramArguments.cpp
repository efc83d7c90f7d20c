/*
 * Hands argv straight to argumentsAfterTheProgram(), without asking Qt for the arguments.
 */
#include "app/CommandLine.h"

QList<QByteArray> argumentsLeftToTheProgram(int argc, const char* const* argv) {
    return argumentsAfterTheProgram(argc, argv);
}
