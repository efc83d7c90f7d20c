// The window on a user's desktop: where results go when the program's folder cannot be written,
// files given on the command line or dropped on the window, typed names without extension,
// closing during a run, and sources that are not regular files.

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <atomic>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/ApplicationSetup.h"
#include "app/LocalPath.h"
#include "app/MainWindow.h"
#include "app/MultiLineButton.h"
#include "app/RunController.h"
#include "tests/app/AppTestSupport.h"
#include "tests/gedzip/ZipTestSupport.h"

using apptest::control;

namespace {

// One person whose surname and given name come out exchanged: in the results checked below, SURN
// holds "Marie " with its space and GIVN holds "Martin". An unchanged copy of the source would
// thus fail the comparison.
QByteArray smallFamily() {
    return "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Marie /Martin/\r\n2 SURN Martin\r\n2 GIVN Marie\r\n0 TRLR\r\n";
}

QList<QUrl> urlsOf(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    return urls;
}

// The caller owns the result: a drag or drop event only borrows its data, so the data must outlive
// the event.
QMimeData* dragged(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// What the window answers to a drag of these addresses, as the desktop would offer it: the action
// it takes, or IgnoreAction when it refuses.
Qt::DropAction dragAnswer(QWidget& window, const QList<QUrl>& urls,
                          Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
    const std::unique_ptr<QMimeData> data(dragged(urls));
    QDragEnterEvent enter(QPoint(10, 10), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // sendEvent delivers at once, so the answer can be read here. The acceptance comes first,
    // since an event that was refused can still carry a drop action.
    return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
}

// True for a copy alone: a drag the window would take as a move counts as refused.
bool takesDrag(QWidget& window, const QStringList& paths) {
    return dragAnswer(window, urlsOf(paths)) == Qt::CopyAction;
}

// Drops the addresses and returns the action the window answered the drop with.
Qt::DropAction drop(QWidget& window, const QList<QUrl>& urls) {
    const std::unique_ptr<QMimeData> data(dragged(urls));
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
}

void dropFiles(QWidget& window, const QStringList& paths) {
    (void)drop(window, urlsOf(paths));
}

// Writes a file whose name is given as the bytes the system takes (LocalPath.h), which on Linux
// need not be valid UTF-8.
void writeNamedByBytes(const QByteArray& path, const QByteArray& bytes) {
#ifdef Q_OS_WIN
    // MinGW's streams open names in the ANSI code page.
    QFile file(nameOfLocalPath(path));
    // A failed check in this helper marks the test as failed but returns from the helper alone;
    // the test function goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
#else
    std::ofstream file(filesystemPath(path), std::ios::binary);
    QVERIFY(file.is_open());
    file.write(bytes.constData(), bytes.size());
    // Closed before the check, so that bytes which fail to be written at the last flush are seen
    // too.
    file.close();
    QVERIFY(!file.fail());
#endif
}

}  // namespace

// Each test, and each row of a test with a _data slot, gets its own window and two new temporary
// folders from init(), and cleanup() takes them down. Runs are started through apptest::watchRun
// or watchBatch, which answer the boxes; the recorded texts are then compared with the window's
// controls and the files on disk.
class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void resultFolderIsTheFirstThatCanBeWritten_data();
    void resultFolderIsTheFirstThatCanBeWritten();
    void fileFromTheDesktopStartsTheRun_data();
    void fileFromTheDesktopStartsTheRun();
    void droppedFilesAreTakenAsCopiesAndRunInTurn();
    void allFilesListsNamesWithoutADot();
    void typedNameGetsItsExtension_data();
    void typedNameGetsItsExtension();
    void closingDuringARunWaitsForItsEnd_data();
    void closingDuringARunWaitsForItsEnd();
    void sourceThatIsNoRegularFileIsRefusedAtOnce();
    void archiveGivesAnArchive();

private:
    // Replaces the window that init() opened, for tests that need other settings: they are given
    // when the window is built.
    void openWindow(const RunSettings& settings);

    // Reset by hand in cleanup(): left to the destructor, the folders, declared later, would go
    // before the window.
    std::unique_ptr<MainWindow> m_window;
    // Holds the sources and is the current folder when a test starts.
    std::unique_ptr<QTemporaryDir> m_inputs;
    // Stands for the program's folder, the first choice for results.
    std::unique_ptr<QTemporaryDir> m_outputs;
};

void DesktopTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Qt's own file dialog, which the tests drive; users get their desktop's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    configureApplication(*qApp);
}

void DesktopTest::init() {
    m_inputs = std::make_unique<QTemporaryDir>();
    m_outputs = std::make_unique<QTemporaryDir>();
    QVERIFY(m_inputs->isValid() && m_outputs->isValid());
    // A run moves the current folder to that of its source, so it is set again for each test;
    // relative names depend on it.
    QDir::setCurrent(m_inputs->path());
    openWindow(apptest::resultsIn(m_outputs->path()));
}

void DesktopTest::openWindow(const RunSettings& settings) {
    m_window = std::make_unique<MainWindow>(settings);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DesktopTest::cleanup() {
    m_window.reset();
    // Left before it is removed: Windows does not delete a folder that is a process's current one.
    QDir::setCurrent(QDir::tempPath());
    m_inputs.reset();
    m_outputs.reset();
}

void DesktopTest::resultFolderIsTheFirstThatCanBeWritten_data() {
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<bool>("sourceWritable");
    QTest::addColumn<QString>("savedIn");  // "program", "source" or "documents"
    QTest::addColumn<QString>("whichFolder");
    QTest::addColumn<QString>("buttonEnd");
    QTest::addColumn<QString>("buttonEndOnceRun");  // "%1": the documents folder

    QTest::newRow("the program's folder can be written")
        << true << true << "program"
        << "même dossier que ce programme :"
        << "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce programme)"
        << "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce programme)";
    QTest::newRow("only the source's folder can be written")
        << false << true << "source"
        << "même dossier que le fichier choisi :"
        << "(Un nouveau fichier horodaté sera enregistré dans le même dossier que le fichier choisi)"
        << "(Un nouveau fichier horodaté sera enregistré dans le même dossier que le fichier choisi)";
    // The one row where the two button texts differ: before a source is chosen the button still
    // names the source's folder, and the documents folder appears after the run.
    QTest::newRow("neither: the documents folder, which the button names once it is used")
        << false << false << "documents"
        << "dossier suivant :"
        << "(Un nouveau fichier horodaté sera enregistré dans le même dossier que le fichier choisi)"
        << "(Un nouveau fichier horodaté sera enregistré dans le dossier %1)";
}

void DesktopTest::resultFolderIsTheFirstThatCanBeWritten() {
    QFETCH(bool, programWritable);
    QFETCH(bool, sourceWritable);
    QFETCH(QString, savedIn);
    QFETCH(QString, whichFolder);
    QFETCH(QString, buttonEnd);
    QFETCH(QString, buttonEndOnceRun);
    QTemporaryDir documents;
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("famille.ged"), smallFamily());
    // The set below is searched by exact text, so each folder is written with the final slash that
    // the callback is expected to be given.
    const QString program = m_outputs->path() + u'/';
    const QString sourceFolder = m_inputs->path() + u'/';
    const QString documentsFolder = documents.path() + u'/';

    // Every folder here can really be written; the rows say which ones the program may use.
    QSet<QString> usable{documentsFolder};
    if (programWritable) {
        usable << program;
    }
    if (sourceWritable) {
        usable << sourceFolder;
    }
    RunSettings settings = apptest::resultsIn(program);
    settings.resultFolders.documentsFolder = documentsFolder;
    // A folder must be allowed by the row and really writable. The set is captured by value
    // because the window lives on after this function, until cleanup().
    settings.resultFolders.canCreateFileIn = [usable](const QString& folder) {
        return usable.contains(folder) && canCreateFileIn(folder);
    };
    openWindow(settings);
    QVERIFY(control<MultiLineButton>(*m_window, "btnGet")->caption().endsWith(buttonEnd));

    const apptest::RunSeen seen = apptest::watchRun(*m_window, [&] { m_window->openSource(source); });

    const QString expectedFolder = savedIn == "program"  ? program
                                   : savedIn == "source" ? sourceFolder
                                                         : documentsFolder;
    // In the "source" row the folder also holds famille.ged; the filter on "GED_" is
    // case-sensitive and leaves just the result.
    QCOMPARE(apptest::filesIn(expectedFolder).filter(QStringLiteral("GED_")).size(), 1);
    QVERIFY2(seen.savedNotice.endsWith(QStringLiteral(" dans le ") + whichFolder + QStringLiteral("\n\n") +
                                       QDir::toNativeSeparators(expectedFolder)),
             qPrintable(seen.savedNotice));
    QCOMPARE(apptest::readFile(source), smallFamily());
    const QString caption = control<MultiLineButton>(*m_window, "btnGet")->caption();
    // Only the documents row contains %1; in the other two the replacement changes nothing.
    QVERIFY2(
        caption.endsWith(buttonEndOnceRun.replace(QStringLiteral("%1"), QDir::toNativeSeparators(documentsFolder))),
        qPrintable(caption));
}

void DesktopTest::fileFromTheDesktopStartsTheRun_data() {
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("named on the command line") << false << QByteArray("famille.ged");
    QTest::newRow("dropped on the window") << true << QByteArray("famille.ged");
    // Names that the ANSI code pages of Windows cannot write, in UTF-8.
    QTest::newRow("named on the command line, a name in another script") << false << QByteArray("家谱.ged");
    QTest::newRow("dropped, a name with letters of several alphabets") << true << QByteArray("Łódź ŽŠ.ged");
#ifndef Q_OS_WIN
    // The byte E9 is é in Latin-1. In UTF-8 it opens a three-byte sequence, and the dot after it
    // cannot continue one, so the name is invalid.
    QTest::newRow("named on the command line, a name that is no valid UTF-8") << false << QByteArray("caf\xe9.ged");
    QTest::newRow("dropped, a name that is no valid UTF-8") << true << QByteArray("caf\xe9.ged");
#endif
}

void DesktopTest::fileFromTheDesktopStartsTheRun() {
    QFETCH(bool, dropped);
    QFETCH(QByteArray, name);
    // A folder below the current one, so that the relative name and the change of current folder
    // can both be checked.
    QVERIFY(QDir(m_inputs->path()).mkpath(QStringLiteral("arbres")));
    const QByteArray source = localPathOfName(m_inputs->filePath(QStringLiteral("arbres"))) + '/' + name;
    const apptest::RemovedAtEnd removed(source);
    writeNamedByBytes(source, smallFamily());
    const apptest::RunSeen seen = apptest::watchRun(*m_window, [&] {
        if (dropped) {
            // As a file manager gives it: a URL whose bytes that are no UTF-8 are %XX.
            // A Windows path ("C:/...") is one more level below the URL's empty host.
            const QByteArray root = source.startsWith('/') ? "file://" : "file:///";
            // Slashes and colons are left alone and the byte E9 becomes %E9. A path that begins
            // with a slash supplies the third slash itself, so both forms end up with an empty
            // host.
            const QList<QUrl> urls{QUrl::fromEncoded(root + source.toPercentEncoding("/:"))};
            QCOMPARE(dragAnswer(*m_window, urls), Qt::CopyAction);
            QCOMPARE(drop(*m_window, urls), Qt::CopyAction);
        } else {
            // As the program does with its arguments; a relative name is taken from the current folder.
            m_window->openLocalFilesOnceShown({"arbres/" + name});
        }
    });
    QVERIFY(seen.ended);
    const QString notice = seen.savedNotice;
    QVERIFY(control<QPushButton>(*m_window, "btnGet")->isEnabled());

    QCOMPARE(control<QLineEdit>(*m_window, "EdtConv")->text(), QDir::toNativeSeparators(nameOfLocalPath(source)));
    const QStringList saved = apptest::filesIn(m_outputs->path());
    QCOMPARE(saved.size(), 1);
    QCOMPARE(
        apptest::readFile(m_outputs->filePath(saved.front())),
        QByteArray("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Marie /Martin/\r\n2 SURN Marie \r\n2 GIVN Martin\r\n0 TRLR\r\n"));
    // chopped(4) takes off ".ged": for a plain file the notice is searched for the name without
    // its extension, unlike the archive's.
    QVERIFY(notice.contains(saved.front().chopped(4)));
    // The next dialog opens where the file was.
    QCOMPARE(QDir::currentPath(), m_inputs->filePath(QStringLiteral("arbres")));
}

void DesktopTest::droppedFilesAreTakenAsCopiesAndRunInTurn() {
    const QString first = apptest::writeFile(m_inputs->path(), QStringLiteral("un.ged"), smallFamily());
    const QString second = apptest::writeFile(m_inputs->path(), QStringLiteral("deux.ged"), smallFamily());
    const QString third = apptest::writeFile(m_inputs->path(), QStringLiteral("trois.ged"), smallFamily());
    // Local files are copied from, never moved: a drag that ends as a move has the file manager
    // remove the file.
    QCOMPARE(dragAnswer(*m_window, urlsOf({first})), Qt::CopyAction);
    QCOMPARE(dragAnswer(*m_window, urlsOf({first, second})), Qt::CopyAction);
    // A drag that offers a move alone is refused, as no copy can be answered.
    QCOMPARE(dragAnswer(*m_window, urlsOf({first}), Qt::MoveAction), Qt::IgnoreAction);
    QCOMPARE(dragAnswer(*m_window, {QUrl(QStringLiteral("https://exemple.org/arbre.ged"))}), Qt::IgnoreAction);
    // A file address with a host names another machine's share and is refused like a web address.
    QCOMPARE(dragAnswer(*m_window, {QUrl(QStringLiteral("file://serveur/partage/arbre.ged"))}), Qt::IgnoreAction);

    // Two files dropped during a run wait their turn behind it.
    apptest::CheckpointGate gate(0);
    RunSettings settings = apptest::resultsIn(m_outputs->path());
    // Atomic because checkpoints are called on the run's thread; shared because a std::function
    // must be copyable and all its copies must see one flag.
    auto firstHeld = std::make_shared<std::atomic<bool>>(false);
    settings.atCheckpoint = [firstHeld, hold = gate.hook()](std::uint64_t line) {
        if (!firstHeld->exchange(true)) {
            hold(line);
        }
    };
    openWindow(settings);
    const apptest::BatchSeen seen = apptest::watchBatch(*m_window, [&] {
        m_window->openSource(first);
        // Blocks this thread without turning its event loop; the run reaches the gate on its own
        // thread.
        QVERIFY(gate.waitUntilHeld());
        QVERIFY(takesDrag(*m_window, {second, third}));
        // Dropped before the release, so the first run is surely not over and the two files have
        // to wait.
        dropFiles(*m_window, {second, third});
        gate.release();
    });
    QVERIFY(seen.ended);
    QCOMPARE(seen.savedNotices.size(), 3);
    QCOMPARE(apptest::filesIn(m_outputs->path()).size(), 3);
    // The field keeps the last file run, which shows that the third came after the second.
    QCOMPARE(control<QLineEdit>(*m_window, "EdtConv")->text(), QDir::toNativeSeparators(third));
}

void DesktopTest::allFilesListsNamesWithoutADot() {
    for (const char* name : {"LISEZMOI", "arbre.ged", "notes.txt"}) {
        apptest::writeFile(m_inputs->path(), QLatin1String(name), "0 HEAD\r\n");
    }
    // The dialog is on screen, modal, once the click has been handled.
    QTest::mouseClick(control<QPushButton>(*m_window, "btnGet"), Qt::LeftButton);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // As a user picks the last entry of the list of types.
    types->setCurrentIndex(2);
    // setCurrentIndex emits no activated signal, which comes from a user's choice alone, so the
    // test emits both signals itself. Index 2 is the third entry.
    Q_EMIT types->activated(2);
    Q_EMIT types->textActivated(types->currentText());
    const QString filter = dialog->selectedNameFilter();
    auto* files = dialog->findChild<QFileSystemModel*>();
    const QModelIndex folder = files->index(m_inputs->path());
    // QFileSystemModel reads a folder in the background, so its rows appear only as the event loop
    // turns.
    QTRY_VERIFY(files->rowCount(folder) >= 3);
    auto* proxy = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList listed;
    // Indexes come from the view's own model, which need not be the file system model; those of
    // one model are not valid in another.
    for (int row = 0; row < proxy->model()->rowCount(proxy->rootIndex()); ++row) {
        const QModelIndex entry = proxy->model()->index(row, 0, proxy->rootIndex());
        // A name that the filter refuses can still be a row, disabled or hidden, so such rows are
        // not counted as listed.
        if (!(proxy->model()->flags(entry) & Qt::ItemIsEnabled) || proxy->isRowHidden(row)) {
            continue;
        }
        listed << entry.data().toString();
    }
    // Closed before the comparisons: a failed one returns at once and would leave a modal dialog
    // on screen.
    dialog->reject();
    QCOMPARE(filter, QStringLiteral("Tous les fichiers (*.*)"));
    // The sort goes by character code, so the capitals of LISEZMOI come before the small letters.
    listed.sort();
    QCOMPARE(listed, (QStringList{"LISEZMOI", "arbre.ged", "notes.txt"}));
}

void DesktopTest::typedNameGetsItsExtension_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("opened");
    QTest::newRow("a .ged file") << QStringList{"arbre.ged"} << "arbre.ged";
#ifndef Q_OS_WIN
    // Names that differ only in case are one file on Windows.
    QTest::newRow("only a .GED file") << QStringList{"arbre.GED"} << "arbre.GED";
    QTest::newRow("both: the lower-case one") << QStringList{"arbre.GED", "arbre.ged"} << "arbre.ged";
#endif
    QTest::newRow("a file of exactly that name") << QStringList{"arbre", "arbre.ged"} << "arbre";
    // No file is created in this row, yet the name tried still gets .ged, in the field and in the
    // error.
    QTest::newRow("none: the name the error gives") << QStringList{} << "arbre.ged";
}

void DesktopTest::typedNameGetsItsExtension() {
    QFETCH(QStringList, present);
    QFETCH(QString, opened);
    for (const QString& name : present) {
        apptest::writeFile(m_inputs->path(), name, smallFamily());
    }
    const apptest::RunSeen seen = apptest::watchRun(
        *m_window, [&] { QTest::mouseClick(control<QPushButton>(*m_window, "btnGet"), Qt::LeftButton); },
        m_inputs->filePath(QStringLiteral("arbre")));
    QCOMPARE(control<QLineEdit>(*m_window, "EdtConv")->text(), QDir::toNativeSeparators(m_inputs->filePath(opened)));
    // An error is expected exactly when the row creates no file.
    QCOMPARE(seen.errorText.isEmpty(), !present.isEmpty());
    if (present.isEmpty()) {
        QVERIFY2(seen.errorText.contains(QStringLiteral("arbre.ged")), qPrintable(seen.errorText));
    }
}

void DesktopTest::closingDuringARunWaitsForItsEnd_data() {
    QTest::addColumn<bool>("stopToo");
    QTest::newRow("Escape during the run: the run goes on to its notice") << false;
    QTest::newRow("Stop then Escape during the run: the stop notice, then the end") << true;
}

void DesktopTest::closingDuringARunWaitsForItsEnd() {
    QFETCH(bool, stopToo);
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("long.ged"), apptest::plainLines(45000));
    // Clicked and typed while the run waits at its first line.
    apptest::CheckpointGate gate(0);
    RunSettings settings = apptest::resultsIn(m_outputs->path());
    // A single run is started here, so the gate's hook is used as it is, with no flag.
    settings.atCheckpoint = gate.hook();
    openWindow(settings);
    const apptest::RunSeen seen = apptest::watchRun(*m_window, [&] {
        m_window->openSource(source);
        QVERIFY(gate.waitUntilHeld());
        if (stopToo) {
            // Clicked while the run is held, so the request is in place before the run goes on;
            // without the gate a quick run could end first.
            QTest::mouseClick(control<QPushButton>(*m_window, "btnStop"), Qt::LeftButton);
        }
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        // The key has been handled by now, and the window must still be up: the run is held and
        // has not ended.
        QVERIFY(m_window->isVisible());
        gate.release();
    });

    QVERIFY(seen.ended);
    QCOMPARE(seen.stopNotice, stopToo);
    // Exactly one of the two notices shows: the stop notice with no file left, or the saved notice
    // with one file.
    QCOMPARE(seen.savedNotice.isEmpty(), stopToo);
    QVERIFY(seen.windowShownDuringNotice);
    // filesIn also lists hidden files, so a temporary file left there by the stopped run would be
    // counted.
    QCOMPARE(apptest::filesIn(m_outputs->path()).size(), stopToo ? 0 : 1);
    // Once the run and its notice are over, the window closes, and with it the program.
    QVERIFY(!m_window->isVisible());
}

void DesktopTest::sourceThatIsNoRegularFileIsRefusedAtOnce() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no named pipe among its files");
#else
    const QString pipe = m_inputs->filePath(QStringLiteral("tube.ged"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening the pipe would wait for a writer: the test would hang here.
    const apptest::RunSeen seen = apptest::watchRun(*m_window, [&] { m_window->openSource(pipe); });
    QVERIFY(seen.ended);
    QVERIFY2(seen.errorText.contains(QStringLiteral("n'est pas un fichier ordinaire")), qPrintable(seen.errorText));
    QVERIFY(seen.errorText.contains(pipe));
    QVERIFY(control<QPushButton>(*m_window, "btnGet")->isEnabled());
    // A refusal must leave nothing behind, hidden files included.
    QVERIFY(apptest::filesIn(m_outputs->path()).isEmpty());
#endif
}

void DesktopTest::archiveGivesAnArchive() {
    const QString source = m_inputs->filePath(QStringLiteral("famille.gdz"));
    const std::string photo(5000, 'x');
    ziptest::writeArchive(
        QFile::encodeName(source).toStdString(),
        {ziptest::entry("gedcom.ged", smallFamily().toStdString()), ziptest::entry("photos/marie.jpg", photo)});
    // The bar and its caption follow the steps around the pass too: what they show at each one.
    auto* run = m_window->findChild<RunController*>(QStringLiteral("RunController"));
    // Without the controller the slots below would not be connected, and shown.first() needs at
    // least one entry.
    QVERIFY(run != nullptr);
    QStringList shown;
    // Connected after the window's own slots, so the bar and its caption already show the step
    // when this reads them.
    const auto look = [&] {
        const auto* bar = control<QProgressBar>(*m_window, "ProgBarSecondes");
        shown << control<QLabel>(*m_window, "lblProgressBar")->text() +
                     QStringLiteral(" %1/%2").arg(bar->value()).arg(bar->maximum());
    };
    connect(run, &RunController::unpacking, this, look);
    connect(run, &RunController::packing, this, look);
    const apptest::RunSeen seen = apptest::watchRun(*m_window, [&] { m_window->openSource(source); });
    // Just the first and last entries are compared; how many steps lie between them is left open.
    QCOMPARE(shown.first(), QStringLiteral("Décompression de gedcom.ged, merci de patienter... 1000/1000"));
    QCOMPARE(shown.last(), QStringLiteral("Écriture de l'archive, merci de patienter... 1000/1000"));

    const QStringList saved = apptest::filesIn(m_outputs->path());
    QCOMPARE(saved.size(), 1);
    QVERIFY2(saved.front().startsWith(QStringLiteral("GED_")) && saved.front().endsWith(QStringLiteral(".gdz")),
             qPrintable(saved.front()));
    // The notice names the archive with its extension.
    QVERIFY2(seen.savedNotice.contains(QStringLiteral("Le fichier nommé ") + saved.front() + QStringLiteral(" vient")),
             qPrintable(seen.savedNotice));
    const std::vector<ziptest::StoredEntry> entries =
        ziptest::readArchive(QFile::encodeName(m_outputs->filePath(saved.front())).toStdString());
    QCOMPARE(entries.size(), std::size_t(2));
    // The order of the entries is kept: the tree comes first, converted, and the photo second with
    // its 5000 bytes unchanged.
    QCOMPARE(entries[0].name, std::string("gedcom.ged"));
    QCOMPARE(
        QByteArray::fromStdString(entries[0].bytes),
        QByteArray("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Marie /Martin/\r\n2 SURN Marie \r\n2 GIVN Martin\r\n0 TRLR\r\n"));
    QCOMPARE(entries[1].name, std::string("photos/marie.jpg"));
    QCOMPARE(entries[1].bytes, photo);
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
