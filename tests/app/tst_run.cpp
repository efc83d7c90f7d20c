// Whole runs in the window, driven through the real file dialog: the saved result and what the
// window shows, a cancelled dialog, stops, failed runs, two runs in a row, and information windows
// opened while a run goes on.

#include <memory>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "tests/app/AppTestSupport.h"

using apptest::control;

namespace {

// Group 1 is the stamp with its leading underscore, "_15-12-24_10-30-12" for
// "GED_15-12-24_10-30-12.ged". The anchors turn down a name with anything more, such as a number
// after the time.
const QRegularExpression kStampedName(QStringLiteral("^GED(_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d)\\.ged$"));

QByteArray fixture(const char* name) {
    return apptest::readFile(QStringLiteral(QUINTOLANE_TEST_FIXTURES "/") + QLatin1String(name));
}

}  // namespace

// Each test gets a new window and two new folders from init(), one for sources and one for
// results, so a file that turns up in the wrong place is noticed. runOn() makes the run and
// returns what was seen while it lasted; the checks on the window come after that, ending with
// verifyIdle().
class RunTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void wholeRunSavesTheSwappedFileAndReportsIt();
    void cancelledDialogChangesNothing();
    void stopButton_data();
    void stopButton();
    void captionAndBarStartEmptyForEachRun_data();
    void captionAndBarStartEmptyForEachRun();
    void failedRunShowsNothingOfItselfBehindItsBox_data();
    void failedRunShowsNothingOfItselfBehindItsBox();
    void failedRunReportsAndReturnsToIdle_data();
    void failedRunReportsAndReturnsToIdle();
    void twoRunsInARow();
    void informationWindowsDoNotHoldTheRunUp_data();
    void informationWindowsDoNotHoldTheRunUp();

private:
    // Clicks the main button, answers the dialog with `path` and the notice or error box that ends
    // the run.
    apptest::RunSeen runOn(const QString& path);
    // Replaces the window by one with these settings; pointers to controls of the earlier window
    // are no longer valid, so fetch them after this call.
    void openWindow(const RunSettings& settings);
    void verifyIdle();

    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_inputs;
    std::unique_ptr<QTemporaryDir> m_outputs;
    // Path of m_outputs with a slash at its end, as the saved notice is expected to show it.
    QString m_outputFolder;
};

void RunTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Qt's own file dialog, which the tests drive; users get their desktop's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    configureApplication(*qApp);
}

void RunTest::init() {
    m_inputs = std::make_unique<QTemporaryDir>();
    m_outputs = std::make_unique<QTemporaryDir>();
    QVERIFY(m_inputs->isValid() && m_outputs->isValid());
    m_outputFolder = m_outputs->path() + u'/';
    // The file dialog of a first run opens in the current folder, which the tests compare with
    // this one.
    QDir::setCurrent(m_inputs->path());
    openWindow(apptest::resultsIn(m_outputFolder));
}

void RunTest::openWindow(const RunSettings& settings) {
    // These tests follow the run through the bar's positions, every one of them.
    m_form = std::make_unique<MainWindow>(settings);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void RunTest::cleanup() {
    // The window goes first, while its folders still exist; then the current folder is left, so
    // that the temporary one can be removed.
    m_form.reset();
    QDir::setCurrent(QDir::tempPath());
    m_inputs.reset();
    m_outputs.reset();
}

// The click is handed over as an action, so that watchRun decides when it happens and can answer
// the dialog and the closing box that come from it.
apptest::RunSeen RunTest::runOn(const QString& path) {
    auto* big = control<QPushButton>(*m_form, "btnGet");
    return apptest::watchRun(
        *m_form, [big] { QTest::mouseClick(big, Qt::LeftButton); }, path);
}

// What the window must look like when no run goes on, whether the last one was saved, stopped,
// refused or cancelled. The line count in lblNbrTotalLinesD is left out, because a saved run
// leaves its summary there. The window itself has to be on screen, or isVisible() would be false
// for its children in any case.
void RunTest::verifyIdle() {
    QVERIFY(control<QPushButton>(*m_form, "btnGet")->isEnabled());
    QVERIFY(!control<QPushButton>(*m_form, "btnStop")->isVisible());
    QVERIFY(!control<QLabel>(*m_form, "lblSecondes")->isVisible());
    QVERIFY(!control<QProgressBar>(*m_form, "ProgBarSecondes")->isVisible());
    QVERIFY(!control<QLabel>(*m_form, "lblProgressBar")->isVisible());
    QVERIFY(control<QLabel>(*m_form, "lblTempsTrait")->text().isEmpty());
    QVERIFY(!control<QTimer>(*m_form, "TimerSec")->isActive());
}

void RunTest::wholeRunSavesTheSwappedFileAndReportsIt() {
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("famille.ged"), fixture("famille.ged"));
    const apptest::RunSeen seen = runOn(source);

    QVERIFY(seen.ended);
    QCOMPARE(seen.dialogFolder, m_inputs->path());
    const QStringList saved = apptest::filesIn(m_outputs->path());
    QCOMPARE(saved.size(), 1);
    // The stamp depends on the clock, so it is taken from the file's name and used to build the
    // text expected in the notice.
    const QRegularExpressionMatch name = kStampedName.match(saved.front());
    QVERIFY2(name.hasMatch(), qPrintable(saved.front()));
    QCOMPARE(apptest::readFile(m_outputs->filePath(saved.front())), fixture("famille-attendu.ged"));

    // The notice names the file just written, without ".ged", and the folder it is in.
    QCOMPARE(seen.savedNotice, QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS\n\nLe fichier nommé GED") +
                                   name.captured(1) +
                                   QStringLiteral(" vient d'être déposé dans le même dossier que ce programme :\n\n") +
                                   QDir::toNativeSeparators(m_outputFolder));
    const QString summary = control<QLabel>(*m_form, "lblNbrTotalLinesD")->text();
    // The number of lines is exact, while the time may be anything under ten seconds.
    QVERIFY2(QRegularExpression(QStringLiteral("^28 lignes traitées en 00:00:0\\d et \\d{1,3} millisecondes$"))
                 .match(summary)
                 .hasMatch(),
             qPrintable(summary));
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->width() > 100);
    QCOMPARE(control<QLineEdit>(*m_form, "EdtConv")->text(), QDir::toNativeSeparators(source));
    // Positions count from 0, so the last of 28 lines is 27.
    QCOMPARE(control<QProgressBar>(*m_form, "ProgBarSecondes")->maximum(), 27);
    // The caption keeps its text after the run; verifyIdle() checks that it is no longer visible.
    QCOMPARE(control<QLabel>(*m_form, "lblProgressBar")->text(),
             QStringLiteral("Traitement en cours de 28 lignes, merci de patienter..."));
    // The caption is a child of the bar, so hiding the bar hides it too.
    QCOMPARE(control<QLabel>(*m_form, "lblProgressBar")->parentWidget(),
             control<QProgressBar>(*m_form, "ProgBarSecondes"));
    verifyIdle();
    QCOMPARE(apptest::readFile(source), fixture("famille.ged"));
}

void RunTest::cancelledDialogChangesNothing() {
    auto* path = control<QLineEdit>(*m_form, "EdtConv");
    // A path that the test can recognise, to see that cancelling leaves the field as it was.
    path->setText(QStringLiteral("/un/fichier/précédent.ged"));
    // The dialog is on screen, modal, once the click has been handled.
    QTest::mouseClick(control<QPushButton>(*m_form, "btnGet"), Qt::LeftButton);
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    // What the dialog shows is copied into locals, and most of it is compared only after reject().
    // A failed comparison returns from the test at once, and would otherwise leave a modal dialog
    // open.
    const QString title = dialog->windowTitle();
    const QStringList filters = dialog->nameFilters();
    const QString selectedFilter = dialog->selectedNameFilter();
    const QString suffix = dialog->defaultSuffix();
    const QString folder = dialog->directory().absolutePath();
    const QString cancelText = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    // The window leaves the choice of dialog to Qt: the desktop's own where there is one.
    const bool forcedOwnDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
    // Qt's own dialog names a folder's kind in French too.
    QVERIFY(QDir(m_inputs->path()).mkpath(QStringLiteral("arbres")));
    auto* files = dialog->findChild<QFileSystemModel*>();
    const QModelIndex folderEntry = files->index(m_inputs->filePath(QStringLiteral("arbres")));
    const QString folderKind = files->type(folderEntry);
    dialog->reject();
    // The dialog object still exists here, since no event loop has run since reject().
    QVERIFY(!dialog->isVisible());

    QCOMPARE(title, QStringLiteral("Ouvrir le document souhaité"));
    // Qt's dialog shows a run of blanks in a filter as one.
    QCOMPARE(filters, (QStringList{"Fichier GEDCOM (*.ged)", "Fichier simple texte (*.txt)", "Tous les fichiers (*.*)",
                                   "Archive GEDZIP (*.gdz)"}));
    QCOMPARE(selectedFilter, filters.front());
    // The window gives a typed name its extension itself (see typedNameGetsItsExtension).
    QVERIFY(suffix.isEmpty());
    QCOMPARE(folder, m_inputs->path());
    QCOMPARE(cancelText, QStringLiteral("Annuler"));
    QVERIFY(!forcedOwnDialog);
#ifdef Q_OS_WIN
    QVERIFY2(folderKind.startsWith(QStringLiteral("Dossier")), qPrintable(folderKind));  // the system's own words
#else
    QCOMPARE(folderKind, QStringLiteral("Dossier"));
#endif

    QCOMPARE(path->text(), QStringLiteral("/un/fichier/précédent.ged"));
    QVERIFY(apptest::filesIn(m_outputs->path()).isEmpty());
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().isEmpty());
    verifyIdle();
}

void RunTest::stopButton_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("clickAt");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("lastBarValue");

    // The bar moves every 2500 lines, but a stop is acted on every 20000. A click at 2500 is
    // therefore noticed at 20000, and the bar stays there.
    QTest::newRow("more than 20000 lines: stops at the next checkpoint") << 45000 << 2500 << true << 20000;
    // The click at 22500 has missed 20000, so the next chance is 40000.
    QTest::newRow("a later click stops at the checkpoint after it") << 60000 << 22500 << true << 40000;
    QTest::newRow("a click at a stop checkpoint stops there") << 45000 << 20000 << true << 20000;
    // Lines count from 0, so 20000 of them end at 19999: the stop checkpoint is not reached, the
    // last position is 17500 and the file is saved.
    QTest::newRow("20000 lines or fewer: the click comes too late") << 20000 << 2500 << false << 17500;
}

void RunTest::stopButton() {
    QFETCH(int, lines);
    QFETCH(int, clickAt);
    QFETCH(bool, stopped);
    QFETCH(int, lastBarValue);
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("long.ged"), apptest::plainLines(lines));
    // The click is made on the window's thread while the run waits at that line on its own, so it
    // lands there whatever the speed of either.
    QPushButton* stop = nullptr;
    RunSettings settings = apptest::resultsIn(m_outputFolder);
    // Holds `stop` by reference, because the button belongs to a window that does not exist yet.
    // The pointer is set after openWindow() and before the run starts.
    settings.atCheckpoint = [&stop, clickAt](std::uint64_t line) {
        if (line == static_cast<std::uint64_t>(clickAt)) {
            // The run's thread waits here until the window's thread has handled the click. Called
            // from the window's own thread, this would wait for itself for ever.
            QMetaObject::invokeMethod(stop, &QAbstractButton::click, Qt::BlockingQueuedConnection);
        }
    };
    openWindow(settings);
    stop = control<QPushButton>(*m_form, "btnStop");
    const apptest::RunSeen seen = runOn(source);

    QVERIFY(seen.ended);
    QCOMPARE(seen.lastBarValue, lastBarValue);
    QCOMPARE(seen.stopNotice, stopped);
    QCOMPARE(seen.savedNotice.isEmpty(), stopped);
    // A stopped run writes no file, not even the lines already done, and gives no summary.
    QCOMPARE(apptest::filesIn(m_outputs->path()).size(), stopped ? 0 : 1);
    QCOMPARE(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().isEmpty(), stopped);
    if (stopped) {
        QVERIFY(!seen.mainButtonEnabledDuringStopNotice);
    }
    verifyIdle();
}

void RunTest::captionAndBarStartEmptyForEachRun_data() {
    QTest::addColumn<QByteArray>("before");  // what the run before this one read; empty: none
    QTest::newRow("the first run") << QByteArray();
    QTest::newRow("after a saved run") << fixture("famille.ged");
    // The length is given because the text begins with a NUL, where a count made by Qt would end
    // at once: NUL, blank, HEAD, CR and LF make 8 bytes.
    QTest::newRow("after a failed run") << QByteArray("\0 HEAD\r\n", 8);
}

void RunTest::captionAndBarStartEmptyForEachRun() {
    QFETCH(QByteArray, before);
    if (!before.isEmpty()) {
        // Opened directly rather than through the file dialog. What this run shows does not
        // matter, only what it leaves in the caption and the bar.
        const QString earlier = apptest::writeFile(m_inputs->path(), QStringLiteral("avant.ged"), before);
        (void)apptest::watchRun(*m_form, [&] { m_form->openSource(earlier); });
    }
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("long.ged"), apptest::plainLines(45000));
    auto* caption = control<QLabel>(*m_form, "lblProgressBar");
    auto* bar = control<QProgressBar>(*m_form, "ProgBarSecondes");
    // Not empty to begin with, so that the comparison below fails if the value is not read.
    QString captionAtStart = QStringLiteral("?");
    int barAtStart = 0;
    bool shownAtStart = false;
    QString captionOnceLoaded;
    connect(m_form->findChild<RunController*>(), &RunController::started, this,
            [&] { captionOnceLoaded = caption->text(); });
    const apptest::RunSeen seen = apptest::watchRun(*m_form, [&] {
        m_form->openSource(source);
        // What the window shows before the run has told anything: the file may take long to load.
        captionAtStart = caption->text();
        barAtStart = bar->value();
        shownAtStart = bar->isVisible() && caption->isVisible();
    });
    QVERIFY(seen.ended);
    QVERIFY(shownAtStart);
    QCOMPARE(captionAtStart, QString());
    // QProgressBar::reset() sets the value one below the minimum, and that is what an empty bar
    // is. A value equal to the minimum would already be a position.
    QVERIFY2(barAtStart < bar->minimum(), qPrintable(QString::number(barAtStart)));
    // Then this run's own caption, its count grouped as the locale groups it.
    QVERIFY2(captionOnceLoaded.startsWith(QStringLiteral("Traitement en cours de 45")) &&
                 captionOnceLoaded.endsWith(QStringLiteral("000 lignes, merci de patienter...")),
             qPrintable(captionOnceLoaded));
}

void RunTest::failedRunShowsNothingOfItselfBehindItsBox_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::newRow("an empty file") << QByteArray() << "ne contient aucune ligne";
    QTest::newRow("a file that begins with NUL") << QByteArray("\0 HEAD\r\n", 8) << "ne contient aucune ligne";
    // Half of the lines would have been announced as a success.
    QTest::newRow("a NUL in the middle of the text")
        << QByteArray("0 HEAD\r\n1 NOTE a\0b\r\n0 TRLR\r\n", 28)
        << "refus.ged » contient un caractère NUL à l'octet 16 (ligne 2) : ce n'est pas un fichier texte complet ; "
           "rien n'a été écrit.";
    // A picture: a "success" of a few bytes.
    QTest::newRow("a PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)
                                   << "contient un caractère NUL à l'octet 8 (ligne 3)";
}

void RunTest::failedRunShowsNothingOfItselfBehindItsBox() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("refus.ged"), bytes);
    // The real box, looked at while it is on screen, then answered.
    QStringList shownBehind;
    QString text;
    // Runs while the box is on screen, which is the moment to look behind it: by the end of the
    // run the same controls are hidden anyway. OK is clicked last, as it closes the box.
    apptest::whenModal(this, "QMessageBox", [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        text = box->text();
        // Collects the names rather than failing at once, so that the box is still answered and
        // the message lists each control that was showing.
        for (const char* name : {"ProgBarSecondes", "lblProgressBar", "lblSecondes", "btnStop"}) {
            if (control<QWidget>(*m_form, name)->isVisible()) {
                shownBehind << QLatin1String(name);
            }
        }
        box->button(QMessageBox::Ok)->click();
    });
    QSignalSpy failed(m_form->findChild<RunController*>(), &RunController::failed);
    m_form->openSource(source);
    QVERIFY(failed.wait(30000));
    // The failed() signal may come before the box has been looked at, so its text is waited for.
    QTRY_VERIFY(!text.isEmpty());
    QVERIFY2(text.contains(said), qPrintable(text));
    QVERIFY2(shownBehind.isEmpty(), qPrintable(shownBehind.join(u' ')));
    QTRY_VERIFY(control<QPushButton>(*m_form, "btnGet")->isEnabled());
    QVERIFY(apptest::filesIn(m_outputs->path()).isEmpty());
    verifyIdle();
}

void RunTest::failedRunReportsAndReturnsToIdle_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("resultFolder");  // empty: the test's own, which can be written
    QTest::addColumn<QString>("named");

    QTest::newRow("a typed name that does not exist") << "absent.ged" << false << QByteArray() << ""
                                                      << "absent.ged";
    QTest::newRow("an empty file") << "vide.ged" << true << QByteArray() << ""
                                   << "vide.ged";
    // Both NUL rows and the empty file must name the file that was chosen, so the user knows which
    // one was refused.
    QTest::newRow("a file that begins with NUL") << "nul-au-debut.ged" << true << QByteArray("\0 HEAD\r\n", 8) << ""
                                                 << "nul-au-debut.ged";
    QTest::newRow("a file with a NUL before its end")
        << "milieu.ged" << true << QByteArray("0 HEAD\r\n1 NOTE a\0b\r\n0 TRLR\r\n", 28) << ""
        << "milieu.ged » contient un caractère NUL à l'octet 16 (ligne 2) : ce n'est pas un fichier texte complet ; "
           "rien n'a été écrit.";
    // Neither of the two folders exists, so the result cannot be created there.
    QTest::newRow("an output folder that cannot be written")
        << "famille.ged" << true << QByteArray("0 HEAD\r\n0 TRLR\r\n") << "absent/sous-dossier"
        << "sous-dossier";
}

void RunTest::failedRunReportsAndReturnsToIdle() {
    QFETCH(QString, fileName);
    QFETCH(bool, create);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, resultFolder);
    QFETCH(QString, named);
    // Without `create` the path is only a name typed in the dialog, with no file behind it.
    const QString source =
        create ? apptest::writeFile(m_inputs->path(), fileName, bytes) : m_inputs->filePath(fileName);
    if (!resultFolder.isEmpty()) {
        RunSettings settings = apptest::resultsIn(m_outputs->filePath(resultFolder));
        // Says yes for a folder that is not there, so that the folder is not turned down
        // beforehand and the failure comes from writing the result.
        settings.resultFolders.canCreateFileIn = [](const QString&) { return true; };
        openWindow(settings);
    }
    const apptest::RunSeen seen = runOn(source);

    QVERIFY(seen.ended);
    QCOMPARE(seen.errorTitle, QStringLiteral("Quintolane"));
    QCOMPARE(seen.errorIcon, QMessageBox::Critical);
    QVERIFY2(seen.errorText.contains(named), qPrintable(seen.errorText));
    QVERIFY(seen.savedNotice.isEmpty());
    QVERIFY(!seen.stopNotice);
    QVERIFY(apptest::filesIn(m_outputs->path()).isEmpty());
    // The source's folder is checked too: a failed run must not leave a partial result beside the
    // source.
    QCOMPARE(apptest::filesIn(m_inputs->path()), create ? QStringList{fileName} : QStringList{});
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().isEmpty());
    verifyIdle();
}

void RunTest::twoRunsInARow() {
    // Two folders, so that the second dialog's starting point shows whether the first choice was
    // remembered.
    QVERIFY(QDir(m_inputs->path()).mkpath(QStringLiteral("premier")));
    QVERIFY(QDir(m_inputs->path()).mkpath(QStringLiteral("second")));
    const QString first = apptest::writeFile(m_inputs->filePath(QStringLiteral("premier")),
                                             QStringLiteral("famille.ged"), fixture("famille.ged"));
    // Ends its lines with LF alone and has none after the last, unlike the result expected below,
    // where each line ends with CR LF. The SURN line comes before GIVN here, and the blank after
    // "Marie" in the result is part of the bytes compared.
    const QString second = apptest::writeFile(m_inputs->filePath(QStringLiteral("second")), QStringLiteral("court.txt"),
                                              "0 HEAD\n1 NAME Marie /Martin/\n2 SURN Martin\n2 GIVN Marie\n0 TRLR");

    const apptest::RunSeen one = runOn(first);
    QVERIFY(!one.savedNotice.isEmpty());
    const apptest::RunSeen two = runOn(second);

    // The second dialog opens where the first file was chosen.
    QCOMPARE(two.dialogFolder, m_inputs->filePath(QStringLiteral("premier")));
    // The file is found through the name given in the notice, since the folder now holds two
    // results. The pattern also accepts a number after the time.
    const QRegularExpressionMatch stamp =
        QRegularExpression(QStringLiteral("GED(_[-_0-9]+) vient")).match(two.savedNotice);
    QVERIFY(stamp.hasMatch());
    QCOMPARE(apptest::readFile(m_outputs->filePath(QStringLiteral("GED") + stamp.captured(1) + ".ged")),
             QByteArray("0 HEAD\r\n1 NAME Marie /Martin/\r\n2 SURN Marie \r\n2 GIVN Martin\r\n0 TRLR\r\n"));
    // The last line counts although no line end follows it.
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().startsWith(QStringLiteral("5 lignes traitées en ")));
    QCOMPARE(control<QLineEdit>(*m_form, "EdtConv")->text(), QDir::toNativeSeparators(second));
    verifyIdle();
}

void RunTest::informationWindowsDoNotHoldTheRunUp_data() {
    QTest::addColumn<QString>("item");  // empty: no window
    QTest::addColumn<QString>("windowName");
    QTest::newRow("no window") << ""
                               << "";
    QTest::newRow("about opened at the first line") << "MMabou"
                                                    << "Abou";
    QTest::newRow("credits opened at the first line") << "MMcredits"
                                                      << "Credits";
}

void RunTest::informationWindowsDoNotHoldTheRunUp() {
    QFETCH(QString, item);
    QFETCH(QString, windowName);
    const QString source = apptest::writeFile(m_inputs->path(), QStringLiteral("long.ged"), apptest::plainLines(45000));
    // The menu item is chosen on the window's thread while the run waits at its first line; the
    // window is open, and modal, from then on.
    QAction* menuItem = nullptr;
    RunSettings settings = apptest::resultsIn(m_outputFolder);
    // `menuItem` is held by reference and set once the window exists. It stays null in the row
    // without a window, and the hook then does nothing.
    settings.atCheckpoint = [&menuItem](std::uint64_t line) {
        if (line == 0 && menuItem != nullptr) {
            QMetaObject::invokeMethod(menuItem, &QAction::trigger, Qt::BlockingQueuedConnection);
        }
    };
    openWindow(settings);
    if (!item.isEmpty()) {
        menuItem = control<QAction>(*m_form, qPrintable(item));
    }
    const auto openWindowName = [] {
        // The name of the modal window on screen, or an empty string, which equals the empty
        // `windowName` of the first row.
        const QWidget* modal = QApplication::activeModalWidget();
        return modal != nullptr && modal->isVisible() ? modal->objectName() : QString();
    };
    int positionsWhileOpen = 0;
    QString openAtTheEnd = QStringLiteral("?");
    // Counts the moves of the bar beyond 0 made while a window is open. 45000 lines give 17 of
    // them, from 2500 to 42500, so the "more than 10" below leaves some margin.
    connect(control<QProgressBar>(*m_form, "ProgBarSecondes"), &QProgressBar::valueChanged, this,
            [&](int value) { positionsWhileOpen += value > 0 && !openWindowName().isEmpty() ? 1 : 0; });
    // Before the notice is answered: the window is closed then, so that the notice can be.
    connect(m_form->findChild<RunController*>(), &RunController::finished, this, [&] {
        // The name is read before the window is closed, or it would be empty for each row.
        openAtTheEnd = openWindowName();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    const apptest::RunSeen seen = apptest::watchRun(*m_form, [this, &source] { m_form->openSource(source); });

    QVERIFY(seen.ended);
    // The run went on to its end with the window open, telling its progress all along.
    QCOMPARE(openAtTheEnd, windowName);
    if (!item.isEmpty()) {
        QVERIFY2(positionsWhileOpen > 10, qPrintable(QString::number(positionsWhileOpen)));
    }
    // The last multiple of 2500 below 45000: the final line is 44999.
    QCOMPARE(seen.lastBarValue, 42500);
    QCOMPARE(apptest::filesIn(m_outputs->path()).size(), 1);
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().contains(QStringLiteral(" lignes traitées en ")));
    verifyIdle();
    // Nothing modal may be left over for the next row, which builds a new window.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(RunTest)
#include "tst_run.moc"
