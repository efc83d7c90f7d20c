// The window's small parts, each on its own: time and number figures from Qt locales, the
// saved-file notice's text, the notice sounds, the icon, the run controller's progress and runs one
// after another, and the seconds counter.

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/MainLayout.h"
#include "app/NoticeTexts.h"
#include "app/QtLocaleFigures.h"
#include "app/RunController.h"
#include "app/SecondsCounter.h"
#include "app/WindowFonts.h"
#include "core/TextHelpers.h"
#include "tests/app/AppTestSupport.h"

namespace {

constexpr qint64 kOneHourTwoMinutesThreeSeconds = 3723004;  // 01:02:03 and 4 ms
// An hour past noon is needed to tell the clocks apart: on a 12-hour clock this value would read
// 01:02:03, just like the one above.
constexpr qint64 kOnePmAndALittle = 46923004;               // 13:02:03 and 4 ms

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, then the test once per row. A pair whose names stop matching loses its rows. Most tests
// here call one function of the window's code; those of the controller and the counter also depend
// on the order of calls.
class WindowPartsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void elapsedTimeTakesOnlyTheSeparatorOfThePattern_data();
    void elapsedTimeTakesOnlyTheSeparatorOfThePattern();
    void realLocales_data();
    void realLocales();
    void savedNoticeText();
    void noticeSoundsAreShortWaveFiles_data();
    void noticeSoundsAreShortWaveFiles();
    void iconFillsItsTileAndKeepsItsCornersClear();
    void windowFontHasTheAskedPixelSize();
    void progressIsToldOncePerPictureAndAlwaysAtTheLastPosition_data();
    void progressIsToldOncePerPictureAndAlwaysAtTheLastPosition();
    void runsComeOneAfterTheOther();
    void secondsCounterCountsSeconds_data();
    void secondsCounterCountsSeconds();
    void controlsFitANarrowerWindow_data();
    void controlsFitANarrowerWindow();
    void commandLine_data();
    void commandLine();
};

// Column names and types must match the QFETCH calls of the test below, since a mismatch shows up
// only at run time.
void WindowPartsTest::elapsedTimeTakesOnlyTheSeparatorOfThePattern_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("expected");

    // A duration counts from 00:00:00 on a 24-hour clock whatever clock the pattern shows.
    QTest::newRow("two-digit 24-hour clock, zone ignored")
        << "HH:mm:ss t" << kOneHourTwoMinutesThreeSeconds << "01:02:03 et 4 millisecondes";
    QTest::newRow("one-digit hours") << "H:mm:ss" << kOneHourTwoMinutesThreeSeconds << "01:02:03 et 4 millisecondes";
    QTest::newRow("other separator") << "HH.mm.ss" << kOneHourTwoMinutesThreeSeconds << "01.02.03 et 4 millisecondes";
    // Quotes in a Qt pattern mark literal text, so the h between them is the separator to find and
    // not another hour field.
    QTest::newRow("quoted separator") << "HH'h'mm'h'ss" << kOneHourTwoMinutesThreeSeconds
                                      << "01h02h03 et 4 millisecondes";
    QTest::newRow("12-hour clock, designator after")
        << "h:mm:ss AP t" << kOnePmAndALittle << "13:02:03 et 4 millisecondes";
    QTest::newRow("12-hour clock, designator first")
        << "AP h:mm:ss" << kOnePmAndALittle << "13:02:03 et 4 millisecondes";
    // A duration of 7 ms must give hour 00, where a 12-hour clock would show 12 at midnight. The
    // milliseconds are not padded with zeros.
    QTest::newRow("12-hour clock at midnight") << "h:mm:ss AP" << qint64{7} << "00:00:00 et 7 millisecondes";
    QTest::newRow("lower-case h without designator") << "hh:mm:ss" << kOnePmAndALittle << "13:02:03 et 4 millisecondes";
}

void WindowPartsTest::elapsedTimeTakesOnlyTheSeparatorOfThePattern() {
    QFETCH(QString, pattern);
    QFETCH(qint64, milliseconds);
    QFETCH(QString, expected);
    // The pattern yields nothing but a separator, which formatDuration puts between its own
    // two-digit fields. This is why "H" and "HH" lead to the same text.
    QCOMPARE(QString::fromStdString(quintolane::formatDuration(milliseconds, timeSeparatorFromQtPattern(pattern))),
             expected);
}

void WindowPartsTest::realLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("elapsed");

    // French groups digits with a narrow no-break space.
    QTest::newRow("French") << "fr_FR" << QString::fromUtf16(u"1\u202F234\u202F567") << "13:02:03 et 4 millisecondes";
    QTest::newRow("American English, a 12-hour locale") << "en_US"
                                                        << "1,234,567"
                                                        << "13:02:03 et 4 millisecondes";
    // Grouping is expected here too, although QLocale's own number formatting leaves group
    // separators out by default in the C locale.
    QTest::newRow("C") << "C"
                       << "1,234,567"
                       << "13:02:03 et 4 millisecondes";
    // The dot groups the digits while the time keeps its colon, so a mix-up of the two separators
    // would show in this row.
    QTest::newRow("German") << "de_DE"
                            << "1.234.567"
                            << "13:02:03 et 4 millisecondes";
    QTest::newRow("Finnish, dotted") << "fi_FI" << QString::fromUtf16(u"1\u00A0234\u00A0567")
                                     << "13.02.03 et 4 millisecondes";
}

void WindowPartsTest::realLocales() {
    QFETCH(QString, locale);
    QFETCH(QString, count);
    QFETCH(QString, elapsed);
    const quintolane::LocaleFigures figures = localeFigures(QLocale(locale));
    // Seven digits make two group breaks, so the row shows the separator repeated and not just
    // placed once.
    QCOMPARE(QString::fromStdString(quintolane::groupThousands(1234567, figures.thousandsSeparator)), count);
    QCOMPARE(QString::fromStdString(quintolane::formatDuration(kOnePmAndALittle, figures.timeSeparator)), elapsed);
}

void WindowPartsTest::savedNoticeText() {
    // The leading :: is required: inside this slot the plain name would find the slot itself and
    // not the free function. The expected path goes through toNativeSeparators because the notice
    // shows backslashes on Windows.
    QCOMPARE(::savedNoticeText(QStringLiteral("GED_15-12-24_10-30-12"),
                               ResultFolder{QStringLiteral("/opt/quintolane/"), ResultFolder::Place::ProgramFolder}),
             QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS\n"
                            "\n"
                            "Le fichier nommé GED_15-12-24_10-30-12 vient d'être déposé dans le "
                            "même dossier que ce programme :\n"
                            "\n") +
                 QDir::toNativeSeparators(QStringLiteral("/opt/quintolane/")));
}

void WindowPartsTest::noticeSoundsAreShortWaveFiles_data() {
    QTest::addColumn<QString>("resource");
    QTest::newRow("stopped") << ":/sounds/stopped.wav";
    QTest::newRow("saved") << ":/sounds/saved.wav";
}

void WindowPartsTest::noticeSoundsAreShortWaveFiles() {
#ifdef Q_OS_WIN
    QSKIP("The notices play the system's own sounds on Windows");
#endif
    QFETCH(QString, resource);
    QFile file(resource);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(resource));
    const QByteArray bytes = file.readAll();
    // A plain WAVE header takes 44 bytes, so this asks for at least one byte of sound. It also
    // keeps the read at offset 28 within the data and the length below above zero.
    QVERIFY(bytes.size() > 44);
    // Bytes 4 to 7 hold a size that differs from file to file, so the comparison steps over them
    // to offset 8.
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    // The bytes per second stand at offset 28, lowest byte first whatever the machine, hence the
    // explicit little-endian read.
    const auto byteRate = qFromLittleEndian<quint32>(bytes.constData() + 28);
    // The cast makes this a floating-point division: 22050 bytes of sound at 44100 bytes per
    // second give 0.5, not 0. A rate of zero gives infinity, which fails the upper limit.
    const double seconds = static_cast<double>(bytes.size() - 44) / byteRate;
    // Short enough to end well within the stop notice's second.
    QVERIFY2(seconds > 0.2 && seconds < 1.0, qPrintable(QString::number(seconds)));
}

void WindowPartsTest::iconFillsItsTileAndKeepsItsCornersClear() {
    const QIcon icon = appIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    const QImage image = drawAppIcon(32);
    QCOMPARE(image.size(), QSize(32, 32));
    // Alpha 0 is fully transparent and 255 fully opaque. Pixels count from 0, so 31 is the last
    // one, and the point two pixels from the left edge at mid-height shows that the tile reaches
    // almost to the side.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 31)), 0);
    QCOMPARE(qAlpha(image.pixel(2, 16)), 255);
}

void WindowPartsTest::windowFontHasTheAskedPixelSize() {
    for (int size : {11, 13}) {
        const QFont font = windowFont(size);
        // pixelSize() returns -1 for a font sized in points, so this also checks that the size was
        // set in pixels.
        QCOMPARE(font.pixelSize(), size);
        // Without this family the window font must fall back to the system's general one. Where
        // the family is installed, only the size is checked.
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
            QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        }
    }
}

void WindowPartsTest::progressIsToldOncePerPictureAndAlwaysAtTheLastPosition_data() {
    QTest::addColumn<int>("frameMilliseconds");
    QTest::addColumn<QList<quint64>>("told");
    // A picture that lasts an hour: only the first and the last positions can be shown.
    QTest::newRow("slow screen") << 3600000 << QList<quint64>{0, 10000};
    // With no minimum time between signals every position gets through. A file of 10001 lines ends
    // at position 10000, one below its line count.
    QTest::newRow("every position") << 0 << QList<quint64>{0, 2500, 5000, 7500, 10000};
}

void WindowPartsTest::progressIsToldOncePerPictureAndAlwaysAtTheLastPosition() {
    QFETCH(int, frameMilliseconds);
    QFETCH(QList<quint64>, told);
    // Declared before the controller and so destroyed after it: the source and the results stay on
    // disk as long as the controller lives.
    QTemporaryDir folder;
    const QString source = apptest::writeFile(folder.path(), QStringLiteral("long.ged"), apptest::plainLines(10001));
    RunSettings settings = apptest::resultsIn(folder.path());
    settings.frameInterval = std::chrono::milliseconds(frameMilliseconds);
    RunController run(settings);
    // The spies are connected before start(), since a spy records only what is emitted after its
    // creation.
    QSignalSpy started(&run, &RunController::started);
    QSignalSpy progressed(&run, &RunController::progressed);
    QSignalSpy finished(&run, &RunController::finished);
    QVERIFY(run.start(source));
    // wait() turns the event loop until a new signal comes, and returns false after 30 seconds. It
    // relies on start() returning before the run has finished.
    QVERIFY(finished.wait(30000));

    QCOMPARE(started.size(), 1);
    QCOMPARE(started.front().front().value<quint64>(), quint64(10001));
    QList<quint64> positions;
    for (const QList<QVariant>& signal : progressed) {
        positions << signal.front().value<quint64>();
    }
    QCOMPARE(positions, told);
    QCOMPARE(finished.size(), 1);
    // The result folder's path carries a closing slash, which QTemporaryDir::path() does not have.
    QCOMPARE(finished.front().front().value<SavedRun>().folder.path, folder.path() + u'/');
}

void WindowPartsTest::runsComeOneAfterTheOther() {
    QTemporaryDir folder;
    const QString first = apptest::writeFile(folder.path(), QStringLiteral("un.ged"), apptest::plainLines(30000));
    const QString second = apptest::writeFile(folder.path(), QStringLiteral("deux.ged"), apptest::plainLines(10));
    RunController run(apptest::resultsIn(folder.path()));
    QList<quint64> counts;
    bool secondStarted = false;
    bool refusedWhileRunning = false;
    connect(&run, &RunController::started, this, [&](quint64 lineCount) {
        counts << lineCount;
        // The window's thread, as for every signal of the controller.
        QCOMPARE(QThread::currentThread(), thread());
    });
    QSignalSpy finished(&run, &RunController::finished);
    // The next run starts from the slot that hears of the end of the first.
    connect(&run, &RunController::finished, this, [&] {
        // This slot also hears the end of the second run, and without the flag it would start that
        // file again. The controller must already count as idle when it emits finished, or the
        // start below would be refused. A failed QVERIFY leaves only this lambda, but still fails
        // the test.
        if (!secondStarted) {
            QVERIFY(!run.isRunning());
            secondStarted = run.start(second);
        }
    });
    QVERIFY(run.start(first));
    QVERIFY(run.isRunning());
    // Asked straight after the start, before the test turns the event loop again. The answer is
    // kept and checked once both runs have ended.
    refusedWhileRunning = !run.start(second);
    // Turns the event loop and compares again until both ends have been heard, or fails after 30
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QVERIFY(refusedWhileRunning);
    QVERIFY(secondStarted);
    QVERIFY(!run.isRunning());
    // Exactly two counts also shows that the refused start announced nothing. The extra
    // parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(counts, (QList<quint64>{30000, 10}));
}

void WindowPartsTest::secondsCounterCountsSeconds_data() {
    QTest::addColumn<qint64>("elapsed");  // milliseconds since the start, when the timer fires
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("untilNext");
    QTest::newRow("after 1 s: 1") << qint64(1000) << "1" << 1000;
    QTest::newRow("after 2 s: 2") << qint64(2000) << "2" << 1000;
    QTest::newRow("after 3 s: 3") << qint64(3000) << "3" << 1000;
    // The time is rounded to the nearest second and the timer aims at the next whole one: 2004
    // shows 2, and 3000 - 2004 leaves 996.
    QTest::newRow("a tick a little late keeps to the seconds") << qint64(2004) << "2" << 996;
    // Cutting off the fraction would show 2 a second time. Rounded, 2998 shows 3, and the next
    // tick is due at 4000, 1002 ms later.
    QTest::newRow("a tick a little early shows the second it is for") << qint64(2998) << "3" << 1002;
    QTest::newRow("an hour") << qint64(3600000) << "3600" << 1000;
}

void WindowPartsTest::secondsCounterCountsSeconds() {
    QFETCH(qint64, elapsed);
    QFETCH(QString, shown);
    QFETCH(int, untilNext);
    QLabel display;
    qint64 now = 0;
    // The counter reads its time from this function, so the test moves the clock by setting now
    // and never waits.
    SecondsCounter counter(&display, nullptr, [&now] { return now; });
    // The timer is found by its object name, so renaming it in the counter breaks this test.
    auto* timer = counter.findChild<QTimer*>(QStringLiteral("TimerSec"));
    QVERIFY(timer != nullptr);
    QCOMPARE(timer->interval(), 1000);
    // The start is taken while now is 0, which makes each later value of now the elapsed time.
    // Nothing is shown until the first tick.
    counter.start();
    QVERIFY(display.text().isEmpty());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    now = elapsed;
    // Called directly in place of the timer, which cannot fire here because no event loop turns.
    counter.tick();
    QCOMPARE(display.text(), shown);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), untilNext);
    counter.stop();
    QVERIFY(!timer->isActive());
    QVERIFY(display.text().isEmpty());
}

// The full width is 690. A narrower window takes the whole loss from the wide controls, while the
// others move left by half of it: at 624 the loss is 66, so the first button goes from 657 to 591
// and the stop button from 285 to 252.
void WindowPartsTest::controlsFitANarrowerWindow_data() {
    QTest::addColumn<int>("available");  // the screen's width, in the window's pixels
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<QRect>("chooseButton");
    QTest::addColumn<QRect>("stopButton");
    QTest::addColumn<QPoint>("summary");
    // The frame adds 16 pixels in these rows.
    QTest::newRow("room enough: the layout's own places")
        << 1280 << 690 << QRect(17, 80, 657, 105) << QRect(285, 192, 121, 25) << QPoint(192, 237);
    // The boundary: 706 - 16 is exactly 690, so nothing shrinks yet.
    QTest::newRow("just enough") << 706 << 690 << QRect(17, 80, 657, 105) << QRect(285, 192, 121, 25)
                                 << QPoint(192, 237);
    QTest::newRow("a 1280-pixel screen at twice the scale")
        << 640 << 624 << QRect(17, 80, 591, 105) << QRect(252, 192, 121, 25) << QPoint(159, 237);
    // 300 - 16 would leave 284, but the width stops at 480 even though the window is then wider
    // than the screen.
    QTest::newRow("narrower than the caption can take: the narrowest")
        << 300 << 480 << QRect(17, 80, 447, 105) << QRect(180, 192, 121, 25) << QPoint(87, 237);
}

void WindowPartsTest::controlsFitANarrowerWindow() {
    QFETCH(int, available);
    QFETCH(int, clientWidth);
    QFETCH(QRect, chooseButton);
    QFETCH(QRect, stopButton);
    QFETCH(QPoint, summary);
    QCOMPARE(fittedClientWidth(available, 16), clientWidth);
    const MainPlaces places = mainPlaces(clientWidth);
    QCOMPARE(places.chooseButton, chooseButton);
    QCOMPARE(places.stopButton, stopButton);
    QCOMPARE(places.summary, summary);
    // The wide controls keep their margins; the others keep their places from the middle.
    for (const QRect& wide : {places.pathField, places.chooseButton, places.progressBar}) {
        QCOMPARE(wide.left(), 17);
        // QRect::right() is the last column inside the rectangle, left + width - 1, so it is
        // measured against the last column of the window: 689 - 673 = 16.
        QCOMPARE(clientWidth - 1 - wide.right(), 16);
    }
    // In the full layout the button's centre is 345, exactly half of 690, so the distance from the
    // middle must stay 0 at each width.
    QCOMPARE(places.stopButton.center().x() - clientWidth / 2, QRect(285, 192, 121, 25).center().x() - 690 / 2);
}

void WindowPartsTest::commandLine_data() {
    using Bytes = QList<QByteArray>;
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<Bytes>("files");
    QTest::addColumn<QString>("unknown");
    QTest::addColumn<bool>("version");
    QTest::newRow("nothing: the window waits") << Bytes{} << Bytes{} << "" << false;
    QTest::newRow("a file, as the desktop gives it")
        << Bytes{"/home/a/arbre.ged"} << Bytes{"/home/a/arbre.ged"} << "" << false;
    QTest::newRow("several files, as the desktop gives a selection: all, in order")
        << Bytes{"a.ged", "b.ged", "c.ged"} << Bytes{"a.ged", "b.ged", "c.ged"} << "" << false;
    // Arguments stay byte arrays because decoding this name to a QString would replace the stray
    // byte, and the file could no longer be found by it.
    QTest::newRow("a name that is no valid UTF-8 keeps its bytes")
        << Bytes{"/home/a/caf\xe9.ged"} << Bytes{"/home/a/caf\xe9.ged"} << "" << false;
    // The -- itself is dropped, and what follows is taken as a file even with a leading dash.
    QTest::newRow("a name that looks like an option, after --")
        << Bytes{"--", "-arbre.ged"} << Bytes{"-arbre.ged"} << "" << false;
    QTest::newRow("the version") << Bytes{"--version"} << Bytes{} << "" << true;
    // An unknown option is reported but does not end the reading: the file after it is still
    // collected.
    QTest::newRow("an unknown option") << Bytes{"--couleur", "a.ged"} << Bytes{"a.ged"} << "--couleur" << false;
}

void WindowPartsTest::commandLine() {
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, unknown);
    QFETCH(bool, version);
    const CommandLine line = readCommandLine(arguments);
    QCOMPARE(line.files, files);
    QCOMPARE(line.unknownOption, unknown);
    QCOMPARE(line.version, version);
}

// The generated main creates the application object that the label, the fonts and the event loops
// need. The include after it brings in the moc code that Q_OBJECT requires for a class defined in
// a .cpp file.
QTEST_MAIN(WindowPartsTest)
#include "tst_window_parts.moc"
