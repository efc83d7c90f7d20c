// Times one whole run in the main window, offscreen: from its start to the saved file, with the
// progress bar, its caption and the event checkpoints, on a given file.
//
//   quintolane_gui_bench INPUT [OUTPUT_FOLDER]
//
// Prints the wall time to the saved file (the moment the saved-file notice is made) and to the
// end of the run once that notice is answered at once, and the window's summary line.

#include <chrono>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the saved-file notice is shown, which is right after the save, and answers it.
class NoticeWatch : public QObject {
public:
    Clock::time_point noticeMade{};

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->inherits("NoticeBox") && noticeMade == Clock::time_point{}) {
                noticeMade = Clock::now();
                // The notice serves its events right after showing: OK is pressed then.
                QTimer::singleShot(0, child, [child] {
                    if (auto* ok = child->findChild<QPushButton*>(QStringLiteral("OK"))) {
                        ok->click();
                    }
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s INPUT [OUTPUT_FOLDER]\n", argv[0]);
        return 2;
    }
    configureApplication(application);
    const QString input = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir scratch;
    const QString output = argc == 3 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    // A failed run would wait on its error box, which nobody answers here.
    if (!QFileInfo(input).isFile() || !QFileInfo(output).isDir()) {
        std::fprintf(stderr, "no file %s or no folder %s\n", qPrintable(input), qPrintable(output));
        return 2;
    }

    RunSettings settings;
    settings.resultFolders.programFolder = output;
    MainWindow form(settings);
    form.show();
    QApplication::processEvents();

    NoticeWatch watch;
    form.installEventFilter(&watch);
    const auto start = Clock::now();
    form.startRun(input);
    const auto end = Clock::now();
    form.removeEventFilter(&watch);

    if (watch.noticeMade == Clock::time_point{}) {
        std::fprintf(stderr, "the run did not save its result\n");
        return 1;
    }
    std::printf("to saved file: %.4f s\n", secondsBetween(start, watch.noticeMade));
    std::printf("whole run: %.4f s\n", secondsBetween(start, end));
    std::printf("summary: %s\n", qPrintable(form.findChild<QLabel*>(QStringLiteral("lblNbrTotalLinesD"))->text()));
    return 0;
}
