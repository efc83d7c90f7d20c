/*
 * Lets a test drive the window's runs while the event loop turns, with dialogs and notices
 * answered as they come up. Dialogs are found by polling timers that belong to a context object,
 * and run signals are caught by slots tied to such an object, so both stop when it is destroyed. A
 * watching function sets up its answers first, then calls the starter, waits at most 60 seconds
 * and returns what it recorded. The answer preset for the message box is shared state: it is set
 * before the start and cleared after the wait.
 */
#include "tests/app/AppTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "app/LocalPath.h"
#include "app/MessageBox.h"
#include "app/NoticeBox.h"
#include "app/RunController.h"

namespace apptest {

RemovedAtEnd::~RemovedAtEnd() {
    std::error_code ignored;
    // The overload with an error code does not throw, as a destructor must not; a file that is
    // already gone is no error either.
    std::filesystem::remove(filesystemPath(m_path), ignored);
}

RunSettings resultsIn(const QString& folder) {
    RunSettings settings;
    settings.resultFolders.programFolder = folder;
    settings.frameInterval = std::chrono::milliseconds(0);
    return settings;
}

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QByteArray plainLines(int lines) {
    QByteArray text;
    text.reserve(lines * 12);
    for (int k = 0; k < lines; ++k) {
        text += "1 NOTE " + QByteArray::number(k) + "\r\n";
    }
    return text;
}

namespace {

void pollFor(QObject* context, std::function<QWidget*()> find, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, find = std::move(find), action = std::move(action)] {
        QWidget* found = find();
        if (found == nullptr) {
            return;
        }
        // Stopped before the action, which is thus called at most once. deleteLater, not delete:
        // this lambda and the functions it holds belong to the timer's connection and are still in
        // use.
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

}  // namespace

void whenShown(QObject* context, const QString& objectName, std::function<void(QWidget*)> action) {
    pollFor(
        context,
        [objectName]() -> QWidget* {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == objectName && widget->isVisible()) {
                    return widget;
                }
            }
            return nullptr;
        },
        std::move(action));
}

void whenModal(QObject* context, const char* className, std::function<void(QWidget*)> action) {
    // An answer given while the dialog is still being shown, before its event loop runs, is
    // lost; so the answer is given again while the same dialog stays up, until it goes away.
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    // Kept between ticks. The QPointer turns null when the dialog is deleted, so a new dialog at
    // the same address is not taken for the one answered.
    auto answered = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, answered, since, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal != nullptr && modal->inherits(className) && modal->isVisible();
        if (!found) {
            // The clock is valid once an answer has been given: before that, no dialog means keep
            // waiting; after it, the dialog has gone and the work is done.
            if (since->isValid()) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        // With ticks every 5 ms, the same dialog is answered again only once 100 ms have passed;
        // another dialog of the class is answered at once.
        if (*answered == modal && since->elapsed() < 100) {
            return;
        }
        *answered = modal;
        since->start();
        action(modal);
    });
    poll->start();
}

void typeIntoFileDialog(QFileDialog* dialog, const QString& path) {
    // As a user would: the full path typed into the name field, then Open.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
        qFatal("the file dialog has no name field");
    }
    name->setText(path);
    // QFileDialog declares accept() protected, so it is called by name as a slot; on the same
    // thread it runs before this returns.
    QMetaObject::invokeMethod(dialog, "accept");
}

void answerFileDialog(QObject* context, const QString& path, const std::function<void(QFileDialog*)>& look) {
    whenModal(context, "QFileDialog", [path, look](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (look) {
            // Can be called more than once for one dialog, since whenModal repeats its answer
            // while the dialog stays up.
            look(dialog);
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        typeIntoFileDialog(dialog, path);
    });
}

RunSeen watchRun(MainWindow& window, const std::function<void()>& start, const QString& typedPath) {
    RunSeen seen;
    QObject watchers;
    auto* bar = control<QProgressBar>(window, "ProgBarSecondes");
    auto* big = control<QPushButton>(window, "btnGet");
    auto* run = window.findChild<RunController*>(QStringLiteral("RunController"));
    bool cancelled = false;
    QObject::connect(bar, &QProgressBar::valueChanged, &watchers, [&seen](int value) { seen.lastBarValue = value; });
    answerFileDialog(&watchers, typedPath, [&seen, &cancelled, typedPath](QFileDialog* dialog) {
        seen.dialogFolder = dialog->directory().absolutePath();
        // Set when a dialog is really seen: a run started without one, with no typed path, is
        // still waited for until it ends.
        cancelled = typedPath.isEmpty();
    });
    // Connected after the window's own slots: the notice is on screen when these run.
    const auto shownNotice = [&window](const char* name) -> NoticeBox* {
        for (NoticeBox* box : window.findChildren<NoticeBox*>(QLatin1String(name))) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    };
    QObject::connect(run, &RunController::finished, &watchers, [&seen, &window, shownNotice] {
        seen.ended = true;
        NoticeBox* box = shownNotice("BoxConfirmSav");
        seen.savedNotice = box->text();
        seen.windowShownDuringNotice = window.isVisible();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    QObject::connect(run, &RunController::stopped, &watchers, [&seen, big, &window, shownNotice] {
        seen.ended = true;
        // The stop notice gets no click here; the wait below lasts until it is no longer visible.
        seen.stopNotice = shownNotice("BoxConfirmStop") != nullptr;
        seen.mainButtonEnabledDuringStopNotice = big->isEnabled();
        seen.windowShownDuringNotice = window.isVisible();
    });
    QObject::connect(run, &RunController::failed, &watchers, [&seen] { seen.ended = true; });
    // Otherwise an error box of an earlier run would be read below as this one's.
    MessageBox::forgetLastAnswered();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    start();
    // A run's signal can come while its notice is still up, so the end also needs the controller
    // at rest and every notice hidden.
    const bool over = QTest::qWaitFor(
        [&] {
            const auto notices = window.findChildren<NoticeBox*>();
            return (seen.ended || cancelled) && !run->isRunning() &&
                   std::none_of(notices.begin(), notices.end(), [](const NoticeBox* box) { return box->isVisible(); });
        },
        60000);
    seen.ended = seen.ended && over;
    MessageBox::setNextAnswer(QMessageBox::NoButton);
    if (const auto box = MessageBox::lastAnswered()) {
        seen.errorTitle = box->title;
        seen.errorText = box->text;
        seen.errorIcon = box->icon;
    }
    return seen;
}

BatchSeen watchBatch(MainWindow& window, const std::function<void()>& start) {
    BatchSeen seen;
    QObject watchers;
    auto* run = window.findChild<RunController*>(QStringLiteral("RunController"));
    QSignalSpy idle(&window, &MainWindow::becameIdle);
    // Connected after the window's own slots: the notice is on screen when these run.
    QObject::connect(run, &RunController::finished, &watchers, [&seen, &window] {
        const auto notices = window.findChildren<NoticeBox*>(QStringLiteral("BoxConfirmSav"));
        for (NoticeBox* box : notices) {
            if (box->isVisible()) {
                seen.savedNotices << box->text();
                QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
                // Leaves the list at once: the click may change the notices, so no other pointer
                // of it is used afterwards.
                break;
            }
        }
    });
    QObject::connect(run, &RunController::stopped, &watchers, [&seen] { ++seen.stopNotices; });
    // The box was answered before this runs; the next one is answered the same way.
    QObject::connect(run, &RunController::failed, &watchers, [&seen] {
        if (const auto box = MessageBox::lastAnswered()) {
            seen.errorTexts << box->text;
        }
        MessageBox::setNextAnswer(QMessageBox::Ok);
    });
    MessageBox::forgetLastAnswered();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    start();
    // The spy was set before the start and may have caught the signal already; wait() alone would
    // look for a new one and time out.
    seen.ended = !idle.isEmpty() || idle.wait(60000);
    MessageBox::setNextAnswer(QMessageBox::NoButton);
    return seen;
}

}  // namespace apptest
