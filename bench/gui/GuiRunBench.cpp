// Times one whole run in the main window, offscreen: from its start to the saved file, with the
// progress bar, its caption and the event checkpoints, on a given file.
//
//   quintolane_gui_bench INPUT [OUTPUT_FOLDER] [--window about|credits|licence --at LINE --for MS]
//   quintolane_gui_bench INPUT [OUTPUT_FOLDER] --review
//
// Prints the wall time to the saved file (the moment the window hears of it) and to the end of the
// run once the saved-file notice is answered at once, the window's summary line, and the longest
// gaps between two checkpoints of the pass (on the run's thread) and between two progress
// positions the window showed. With --window, that information window is opened from the menu
// once the bar has reached LINE and closed MS milliseconds later: the run must not wait for it.
// With --review, the run is the review of the file ("Vérifier avant d'enregistrer…"): it prints
// the time until the review's window is on screen, then saves with every person ticked and prints
// the time of that run of the persons chosen, up to its saved file.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/NoticeBox.h"
#include "app/ReviewDialog.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The longest time between two calls of note(), in milliseconds; safe from one thread at a time.
class LongestGap {
public:
    void note() {
        const auto now = Clock::now();
        if (m_last != Clock::time_point{}) {
            const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(now - m_last).count();
            m_longest.store(std::max<long long>(m_longest.load(), gap));
        }
        m_last = now;
    }
    [[nodiscard]] double milliseconds() const { return static_cast<double>(m_longest.load()) / 1000.0; }

private:
    Clock::time_point m_last{};
    std::atomic<long long> m_longest{0};
};

struct Arguments {
    QString input;
    QString output;
    QString window;  // empty: none
    int at = 0;
    int forMilliseconds = 2000;
    bool review = false;
};

bool readArguments(int argc, char** argv, Arguments& arguments) {
    QStringList positional;
    for (int k = 1; k < argc; ++k) {
        const std::string argument = argv[k];
        if (argument == "--review") {
            arguments.review = true;
        } else if ((argument == "--window" || argument == "--at" || argument == "--for") && k + 1 < argc) {
            const QString value = QString::fromLocal8Bit(argv[++k]);
            if (argument == "--window") {
                arguments.window = value;
            } else if (argument == "--at") {
                arguments.at = value.toInt();
            } else {
                arguments.forMilliseconds = value.toInt();
            }
        } else {
            positional << QString::fromLocal8Bit(argv[k]);
        }
    }
    if (positional.isEmpty() || positional.size() > 2) {
        return false;
    }
    arguments.input = QFileInfo(positional[0]).absoluteFilePath();
    arguments.output = positional.value(1);
    return arguments.window.isEmpty() || arguments.window == "about" || arguments.window == "credits" ||
           arguments.window == "licence";
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    Arguments arguments;
    if (!readArguments(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: %s INPUT [OUTPUT_FOLDER] [--window about|credits|licence --at LINE --for MS] "
                     "[--review]\n",
                     argv[0]);
        return 2;
    }
    configureApplication(application);
    QTemporaryDir scratch;
    const QString output = arguments.output.isEmpty() ? scratch.path() : arguments.output;
    // A failed run would wait on its error box, which nobody answers here.
    if (!QFileInfo(arguments.input).isFile() || !QFileInfo(output).isDir()) {
        std::fprintf(stderr, "no file %s or no folder %s\n", qPrintable(arguments.input), qPrintable(output));
        return 2;
    }

    LongestGap passGap;
    LongestGap shownGap;
    RunSettings settings;
    settings.resultFolders.programFolder = output;
    settings.atCheckpoint = [&passGap](std::uint64_t) { passGap.note(); };
    MainWindow form(settings);
    form.show();

    auto* run = form.findChild<RunController*>(QStringLiteral("RunController"));
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ProgBarSecondes"));
    const char* item = arguments.window == "about"     ? "MMabou"
                       : arguments.window == "credits" ? "MMcredits"
                                                       : "MMLicence";
    bool windowOpened = false;
    QObject::connect(bar, &QProgressBar::valueChanged, &form, [&](int value) {
        shownGap.note();
        if (!arguments.window.isEmpty() && !windowOpened && value >= arguments.at) {
            windowOpened = true;
            form.findChild<QAction*>(QLatin1String(item))->trigger();
            QTimer::singleShot(arguments.forMilliseconds, &form, [] {
                if (QWidget* window = QApplication::activeModalWidget()) {
                    window->close();
                }
            });
        }
    });
    Clock::time_point start{};
    Clock::time_point saved{};
    Clock::time_point reviewShown{};
    Clock::time_point chosenStart{};
    bool failed = false;
    bool windowOpenAtTheEnd = false;
    QObject::connect(run, &RunController::reviewed, &form, [&] {
        // The window has made the review's window by now: it is shown, then saved as it is.
        reviewShown = Clock::now();
        QTimer::singleShot(0, &form, [&] {
            auto* review = form.findChild<ReviewDialog*>();
            if (review == nullptr || !review->isVisible()) {
                failed = true;
                QApplication::quit();
                return;
            }
            chosenStart = Clock::now();
            review->findChild<QPushButton*>(QStringLiteral("btnEnregistrer"))->click();
        });
    });
    QObject::connect(run, &RunController::finished, &form, [&] {
        saved = Clock::now();
        windowOpenAtTheEnd = QApplication::activeModalWidget() != nullptr;
        // The notice is on screen by now: OK, once any window over it is gone.
        QTimer::singleShot(0, &form, [&form] {
            if (QWidget* window = QApplication::activeModalWidget()) {
                window->close();
            }
            for (NoticeBox* box : form.findChildren<NoticeBox*>()) {
                box->end();
            }
            QApplication::quit();
        });
    });
    QObject::connect(run, &RunController::stopped, &application, [&] {
        failed = true;
        QApplication::quit();
    });
    QObject::connect(run, &RunController::failed, &application, [&] {
        failed = true;
        QApplication::quit();
    });
    QTimer::singleShot(0, &form, [&] {
        start = Clock::now();
        RunRequest request;
        request.reviewOnly = arguments.review;
        form.startRun(arguments.input, request);
    });
    QApplication::exec();
    const auto end = Clock::now();

    if (failed || saved == Clock::time_point{}) {
        std::fprintf(stderr, "the run did not save its result\n");
        return 1;
    }
    if (arguments.review) {
        std::printf("to review shown: %.4f s\n", secondsBetween(start, reviewShown));
        std::printf("persons chosen, to saved file: %.4f s\n", secondsBetween(chosenStart, saved));
    }
    std::printf("to saved file: %.4f s\n", secondsBetween(start, saved));
    std::printf("whole run: %.4f s\n", secondsBetween(start, end));
    std::printf("longest gap between checkpoints of the pass: %.1f ms\n", passGap.milliseconds());
    std::printf("longest gap between positions shown: %.1f ms\n", shownGap.milliseconds());
    if (!arguments.window.isEmpty()) {
        std::printf("%s window open when the result was saved: %s\n", qPrintable(arguments.window),
                    windowOpenAtTheEnd ? "yes" : "no");
    }
    std::printf("summary: %s\n", qPrintable(form.findChild<QLabel*>(QStringLiteral("lblNbrTotalLinesD"))->text()));
    return 0;
}
