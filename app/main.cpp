// Quintolane: swaps given names and surnames in GEDCOM files, in a window.

#include "app/Program.h"

int main(int argc, char** argv) {
    return runWindowProgram(argc, argv);
}
