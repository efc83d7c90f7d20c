#pragma once

#include <functional>

#include "app/RunController.h"

class MainWindow;

// The window program, which main() is: answers --help and --version before anything else, hands
// the files it is given to the window already open for this user and display, or opens that window
// and runs them in turn. Returns the exit status. Tests run it with their own settings and look at
// the window through `opened`, called once the window is shown.
int runWindowProgram(int& argc, char** argv, const RunSettings& settings = {},
                     const std::function<void(MainWindow&)>& opened = {});
