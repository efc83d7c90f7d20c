// The window program as the tests start it in processes of its own: the program's own entry with
// its results in $QUINTOLANE_TEST_RESULTS, every saved-file notice answered with OK at once, and
// an end once the window has run $QUINTOLANE_TEST_RUNS files (one unless told) and has nothing
// left to do. It says "fenêtre" on its output when it opens a window, so that a test tells which
// of several starts did.

#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/Program.h"
#include "app/RunController.h"

int main(int argc, char** argv) {
    RunSettings settings;
    settings.resultFolders.programFolder = qEnvironmentVariable("QUINTOLANE_TEST_RESULTS");
    const int expectedRuns =
        qEnvironmentVariableIsSet("QUINTOLANE_TEST_RUNS") ? qEnvironmentVariableIntValue("QUINTOLANE_TEST_RUNS") : 1;
    int ended = 0;
    return runWindowProgram(argc, argv, settings, [&ended, expectedRuns](MainWindow& window) {
        std::puts("fenêtre");
        std::fflush(stdout);
        auto* run = window.findChild<RunController*>();
        const auto count = [&ended] { ++ended; };
        QObject::connect(run, &RunController::finished, &window, [&window, count] {
            count();
            QTimer::singleShot(0, &window, &MainWindow::endNoticeWait);
        });
        QObject::connect(run, &RunController::stopped, &window, count);
        QObject::connect(run, &RunController::failed, &window, count);
        QObject::connect(&window, &MainWindow::becameIdle, &window, [&ended, expectedRuns] {
            if (ended >= expectedRuns) {
                QApplication::quit();
            }
        });
        // A start that never gets its files ends anyway, and the test says so.
        QTimer::singleShot(60000, &window, [] { QApplication::exit(3); });
    });
}
