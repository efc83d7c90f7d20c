// Several windows and several starts of the program: a stamped name that is taken never loses a
// result, whether the other run was in the same window, in another window at the same moment, or
// handed over by a later start; a later start gives its files to the window already open, which
// runs them in turn; a socket left behind by a crash does not stop the next start.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <semaphore>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Every line holds SURN, so the result is named "GED.ged" whatever the clock: runs that end in
// different seconds still want the same name.
const QByteArray kSurnOnly = "0 HEAD SURN\r\n1 SURN Martin\r\n0 TRLR SURN\r\n";

QByteArray smallFamily(const char* given) {
    return QByteArray("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME ") + given + " /Martin/\r\n2 SURN Martin\r\n2 GIVN " + given +
           "\r\n0 TRLR\r\n";
}

QByteArray smallFamilySwapped(const char* given) {
    return QByteArray("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME ") + given + " /Martin/\r\n2 SURN " + given +
           " \r\n2 GIVN Martin\r\n0 TRLR\r\n";
}

// The name in a saved-file notice: "GED_…" or "GED-2".
QString noticedName(const QString& notice) {
    return QRegularExpression(QStringLiteral("Le fichier nommé (\\S+) vient")).match(notice).captured(1);
}

// Waits, serving this process's events (its window answers the start there), until a later start
// of the program has ended; true when it ended well.
bool handedOver(QProcess& later) {
    if (!QTest::qWaitFor([&later] { return later.state() == QProcess::NotRunning; }, 30000)) {
        return false;
    }
    return later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
}

// Holds the first run at its first line until released; later runs go by.
class FirstRunHold {
public:
    std::function<void(std::uint64_t)> hook() {
        return [this](std::uint64_t line) {
            if (line == 0 && !m_held.exchange(true)) {
                m_reached.release();
                m_open.acquire();
            }
        };
    }
    bool waitUntilHeld() { return m_reached.try_acquire_for(std::chrono::seconds(30)); }
    void release() {
        if (!m_released.exchange(true)) {
            m_open.release();
        }
    }
    ~FirstRunHold() { release(); }

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_released{false};
    std::binary_semaphore m_reached{0};
    std::binary_semaphore m_open{0};
};

}  // namespace

class InstancesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void takenStampedNameGetsANumber_data();
    void takenStampedNameGetsANumber();
    void laterStartHandsItsFilesToTheOpenWindow();
    void socketLeftByACrashDoesNotStopAStart();

private:
    // The window program in a process of its own, on these files, with its results in the test's
    // folder; `runtime` is its user's runtime folder, where its socket goes.
    std::unique_ptr<QProcess> startProgram(const QStringList& files, const QString& runtime, int runs = 1,
                                           const QString& folder = {});
    // A window of this process that listens as the program's first start does.
    void openListeningWindow(const RunSettings& settings);
    [[nodiscard]] QByteArray result(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_inputs;
    std::unique_ptr<QTemporaryDir> m_outputs;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_otherRuntime;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<SingleInstance> m_instance;
};

void InstancesTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    configureApplication(*qApp);
}

void InstancesTest::init() {
    m_inputs = std::make_unique<QTemporaryDir>();
    m_outputs = std::make_unique<QTemporaryDir>();
    // A runtime folder of this test's own: its sockets meet no other run of the tests.
    m_runtime = std::make_unique<QTemporaryDir>();
    m_otherRuntime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_inputs->isValid() && m_outputs->isValid() && m_runtime->isValid() && m_otherRuntime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    QDir::setCurrent(m_inputs->path());
}

void InstancesTest::cleanup() {
    m_instance.reset();
    m_window.reset();
    QDir::setCurrent(QDir::tempPath());
    m_inputs.reset();
    m_outputs.reset();
    m_runtime.reset();
    m_otherRuntime.reset();
}

std::unique_ptr<QProcess> InstancesTest::startProgram(const QStringList& files, const QString& runtime, int runs,
                                                      const QString& folder) {
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QUINTOLANE_TEST_RESULTS"), m_outputs->path());
    environment.insert(QStringLiteral("QUINTOLANE_TEST_RUNS"), QString::number(runs));
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(folder.isEmpty() ? m_inputs->path() : folder);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(QUINTOLANE_TEST_WINDOW), files);
    return program;
}

void InstancesTest::openListeningWindow(const RunSettings& settings) {
    m_instance = std::make_unique<SingleInstance>(SingleInstance::serverNameForThisSession());
    QVERIFY(!m_instance->handOverOrListen({}));
    QVERIFY(m_instance->isListening());
    m_window = std::make_unique<MainWindow>(settings);
    MainWindow* window = m_window.get();
    connect(m_instance.get(), &SingleInstance::filesHandedOver, window, [window](const QList<QByteArray>& files) {
        window->openLocalFiles(files);
        window->bringToFront();
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QByteArray InstancesTest::result(const QString& name) const {
    return apptest::readFile(m_outputs->filePath(name));
}

void InstancesTest::takenStampedNameGetsANumber_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("two runs in one second in one window") << "one window";
    QTest::newRow("an earlier result of that name") << "earlier result";
    QTest::newRow("two windows of two processes at the same moment") << "two windows";
    QTest::newRow("a later start queued by the open window") << "queued start";
    QTest::newRow("two starts at the same moment: one window runs both") << "two starts";
}

void InstancesTest::takenStampedNameGetsANumber() {
    QFETCH(QString, how);
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("noms.ged"), kSurnOnly);
    QStringList noticed;
    if (how == "one window" || how == "earlier result") {
        if (how == "earlier result") {
            apptest::writeFile(m_outputs->path(), QStringLiteral("GED.ged"), "ancien résultat\r\n");
        }
        openListeningWindow(apptest::resultsIn(m_outputs->path()));
        const QList<QByteArray> twice = how == "one window" ? QList<QByteArray>{source.toUtf8(), source.toUtf8()}
                                                            : QList<QByteArray>{source.toUtf8()};
        const apptest::BatchSeen seen = apptest::watchBatch(*m_window, [&] { m_window->openLocalFiles(twice); });
        QVERIFY(seen.ended);
        for (const QString& notice : seen.savedNotices) {
            noticed << noticedName(notice);
        }
    } else if (how == "queued start") {
        FirstRunHold hold;
        RunSettings settings = apptest::resultsIn(m_outputs->path());
        settings.atCheckpoint = hold.hook();
        openListeningWindow(settings);
        const apptest::BatchSeen seen = apptest::watchBatch(*m_window, [&] {
            m_window->openSource(source);
            QVERIFY(hold.waitUntilHeld());
            // The same file, from a start of the program while the window's run is under way.
            const std::unique_ptr<QProcess> later = startProgram({source}, m_runtime->path());
            QVERIFY(handedOver(*later));
            QVERIFY(!later->readAllStandardOutput().contains("fenêtre"));
            hold.release();
        });
        QVERIFY(seen.ended);
        for (const QString& notice : seen.savedNotices) {
            noticed << noticedName(notice);
        }
    } else {
        // Two windows each in a runtime folder of its own, so that neither sees the other; or two
        // starts that meet, of which one hands its file to the other.
        const bool meet = how == "two starts";
        const std::unique_ptr<QProcess> first = startProgram({source}, m_runtime->path(), meet ? 2 : 1);
        const std::unique_ptr<QProcess> second =
            startProgram({source}, meet ? m_runtime->path() : m_otherRuntime->path(), meet ? 2 : 1);
        QVERIFY(first->waitForFinished(60000));
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(second->exitCode(), 0);
        const int windows = (first->readAllStandardOutput().contains("fenêtre") ? 1 : 0) +
                            (second->readAllStandardOutput().contains("fenêtre") ? 1 : 0);
        QCOMPARE(windows, meet ? 1 : 2);
        noticed = QStringList{"GED", "GED-2"};  // the processes answered their own notices
    }

    noticed.sort();
    const QStringList saved = apptest::filesIn(m_outputs->path());
    if (how == "earlier result") {
        QCOMPARE(saved, (QStringList{"GED-2.ged", "GED.ged"}));
        QCOMPARE(result(QStringLiteral("GED.ged")), QByteArray("ancien résultat\r\n"));
        QCOMPARE(result(QStringLiteral("GED-2.ged")), kSurnOnly);
        QCOMPARE(noticed, QStringList{"GED-2"});
        return;
    }
    // Both results, whole, under two names; each notice names the file its run wrote.
    QCOMPARE(saved, (QStringList{"GED-2.ged", "GED.ged"}));
    QCOMPARE(result(QStringLiteral("GED.ged")), kSurnOnly);
    QCOMPARE(result(QStringLiteral("GED-2.ged")), kSurnOnly);
    QCOMPARE(noticed, (QStringList{"GED", "GED-2"}));
}

void InstancesTest::laterStartHandsItsFilesToTheOpenWindow() {
    openListeningWindow(apptest::resultsIn(m_outputs->path()));
    // Three files of a selection, named from the later start's own folder, one of them with a
    // name that is no valid UTF-8, which only its bytes can carry.
    QVERIFY(QDir(m_inputs->path()).mkpath(QStringLiteral("ailleurs")));
    const QString elsewhere = m_inputs->filePath(QStringLiteral("ailleurs"));
    apptest::writeFile(elsewhere, QStringLiteral("anne.ged"), smallFamily("Anne"));
    apptest::writeFile(elsewhere, QStringLiteral("paul.ged"), smallFamily("Paul"));
    const QByteArray odd = QFile::encodeName(elsewhere) + "/caf\xe9.ged";
    const apptest::RemovedAtEnd removed(odd);
    FILE* raw = std::fopen(odd.constData(), "wb");
    QVERIFY(raw != nullptr);
    const QByteArray zoe = smallFamily("Zoé");
    QCOMPARE(std::fwrite(zoe.constData(), 1, static_cast<std::size_t>(zoe.size()), raw),
             static_cast<std::size_t>(zoe.size()));
    std::fclose(raw);

    QStringList noticed;
    const apptest::BatchSeen seen = apptest::watchBatch(*m_window, [&] {
        // The shell gives the later start its arguments as bytes, as a file manager does.
        auto later = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
        environment.insert(QStringLiteral("QUINTOLANE_TEST_RESULTS"), m_outputs->path());
        later->setProcessEnvironment(environment);
        later->setWorkingDirectory(elsewhere);
        later->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later->start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" anne.ged \"$(printf 'caf\\351.ged')\" paul.ged"),
             QStringLiteral(QUINTOLANE_TEST_WINDOW)});
        QVERIFY(handedOver(*later));
        QVERIFY(!later->readAllStandardOutput().contains("fenêtre"));
    });
    QVERIFY(seen.ended);
    QVERIFY(seen.errorTexts.isEmpty());

    // Three results and three notices, in the order given.
    QCOMPARE(seen.savedNotices.size(), 3);
    const QStringList saved = apptest::filesIn(m_outputs->path());
    QCOMPARE(saved.size(), 3);
    QList<QByteArray> contents;
    for (const QString& notice : seen.savedNotices) {
        contents << result(noticedName(notice) + QStringLiteral(".ged"));
    }
    QCOMPARE(contents,
             (QList<QByteArray>{smallFamilySwapped("Anne"), smallFamilySwapped("Zoé"), smallFamilySwapped("Paul")}));
    // The sources are only read.
    QCOMPARE(apptest::readFile(elsewhere + QStringLiteral("/anne.ged")), smallFamily("Anne"));
}

void InstancesTest::socketLeftByACrashDoesNotStopAStart() {
    // What a program killed while it listened leaves: the socket's file, with nobody behind it.
    const QString name = SingleInstance::serverNameForThisSession();
    const QByteArray path = QFile::encodeName(name);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(stale >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(static_cast<std::size_t>(path.size()) < sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(stale);
    QVERIFY(QFileInfo::exists(name));

    // The next start becomes the window, and a start after it finds that window.
    openListeningWindow(apptest::resultsIn(m_outputs->path()));
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("anne.ged"), smallFamily("Anne"));
    const apptest::BatchSeen seen = apptest::watchBatch(*m_window, [&] {
        const std::unique_ptr<QProcess> later = startProgram({source}, m_runtime->path());
        QVERIFY(handedOver(*later));
        QVERIFY(!later->readAllStandardOutput().contains("fenêtre"));
    });
    QVERIFY(seen.ended);
    QCOMPARE(seen.savedNotices.size(), 1);
}

QTEST_MAIN(InstancesTest)
#include "tst_instances.moc"
