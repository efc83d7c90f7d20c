/*
 * Checks the functions that turn raw system text into figures, first with fixed samples and then
 * on the running machine. Four of the tests are driven by tables: Qt Test runs the function whose
 * name ends in _data first, then the test of the same name once per row, and QFETCH reads that
 * row's columns by name. The samples go straight to the parsing functions, so those rows give the
 * same result on every machine. Only the last test reads the real system, and it can check little
 * more than ranges and form.
 */
#include <string>

#include <QString>
#include <QTest>

#include "windows/SystemFigures.h"

namespace {

// The available figure is exactly a quarter of the total (4079719 x 4 = 16318876), so the load
// must be 75. Free memory alone would give about 93, so a parser that reads the wrong line is
// caught.
const char* const meminfoSample =
    "MemTotal:       16318876 kB\n"
    "MemFree:         1200000 kB\n"
    "MemAvailable:    4079719 kB\n"
    "Buffers:          300000 kB\n";

}  // namespace

class SystemFiguresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A table and its test are matched by name alone: renaming one without the other leaves the
    // test without its rows.
    void memory_data();
    void memory();
    void revision_data();
    void revision();
    void mountPoint_data();
    void mountPoint();
    void variableWinsOverKernel_data();
    void variableWinsOverKernel();
    void thisMachine();
};

void SystemFiguresTest::memory_data() {
    QTest::addColumn<QString>("meminfo");
    QTest::addColumn<quint64>("totalBytes");
    QTest::addColumn<int>("load");

    QTest::newRow("load is the share not available") << meminfoSample << (16318876ULL * 1024) << 75;
    // With no MemAvailable line the free figure stands in for it: 1000 - 250 leaves 750 of 1000
    // used, so 75.
    QTest::newRow("old kernel without MemAvailable uses MemFree") << "MemTotal: 1000 kB\nMemFree: 250 kB\n"
                                                                  << quint64(1000 * 1024) << 75;
    QTest::newRow("everything available") << "MemTotal: 1000 kB\nMemAvailable: 1000 kB\n" << quint64(1024000) << 0;
    QTest::newRow("nothing available") << "MemTotal: 1000 kB\nMemAvailable: 0 kB\n" << quint64(1024000) << 100;
    // 6 of 1000 kB in use is 0.6 %, which must round up to 1; cutting off the decimals would give
    // 0.
    QTest::newRow("share rounds to the nearest") << "MemTotal: 1000 kB\nMemAvailable: 994 kB\n"
                                                 << quint64(1024000) << 1;
    // 67108864 kB x 1024 is 2 to the power 36, which does not fit in 32 bits, so a narrow type
    // anywhere on the way would show here.
    QTest::newRow("more than 4 GiB kept whole") << "MemTotal: 67108864 kB\nMemAvailable: 33554432 kB\n"
                                                << 68719476736ULL << 50;
    // Without a total there is nothing to divide by, so both figures must come back as zero.
    QTest::newRow("no total gives zeros") << "MemFree: 250 kB\n" << quint64(0) << 0;
    QTest::newRow("empty text gives zeros") << "" << quint64(0) << 0;
}

void SystemFiguresTest::memory() {
    QFETCH(QString, meminfo);
    QFETCH(quint64, totalBytes);
    QFETCH(int, load);
    const std::string text = meminfo.toStdString();
    const MemoryFigures figures = memoryFromMeminfo(text);
    QCOMPARE(figures.totalBytes, totalBytes);
    QCOMPARE(figures.loadPercent, load);
}

void SystemFiguresTest::revision_data() {
    QTest::addColumn<QString>("cpuinfo");
    QTest::addColumn<QString>("expected");

    // Model 158 is 9e in hexadecimal and stepping 10 is 0a: two digits each, model first.
    QTest::newRow("model and stepping in four hex digits")
        << "processor\t: 0\ncpu family\t: 6\nmodel\t\t: 158\nmodel name\t: Some CPU\nstepping\t: 10\n"
        << "9e0a";
    QTest::newRow("small values padded") << "model\t\t: 1\nstepping\t: 1\n"
                                         << "0101";
    // The "model name" line comes first here, so a search for the bare prefix "model" would stop
    // at the wrong line.
    QTest::newRow("model name is not the model") << "model name\t: X\nstepping\t: 2\nmodel\t\t: 3\n"
                                                 << "0302";
    // Taking the last processor instead of the first would give 0506.
    QTest::newRow("first processor only") << "model\t: 1\nstepping\t: 2\n\nmodel\t: 5\nstepping\t: 6\n"
                                          << "0102";
    QTest::newRow("no stepping gives empty") << "model\t: 1\n"
                                             << "";
    QTest::newRow("processor without these fields gives empty") << "CPU implementer\t: 0x41\n"
                                                                << "";
}

void SystemFiguresTest::revision() {
    QFETCH(QString, cpuinfo);
    QFETCH(QString, expected);
    const std::string text = cpuinfo.toStdString();
    QCOMPARE(revisionFromCpuinfo(text), expected);
}

void SystemFiguresTest::mountPoint_data() {
    QTest::addColumn<QString>("mountinfo");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // The fifth field of a mountinfo line is the mount point: "/" in this line and "/home" in the
    // next.
    const QString root = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
    const QString home = "30 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n";
    QTest::newRow("home on the root filesystem") << root << "/home/marie"
                                                 << "/";
    QTest::newRow("home on a filesystem of its own") << root + home << "/home/marie"
                                                     << "/home";
    // All three mount points contain the path; the longest one has to win.
    QTest::newRow("the deepest mount that holds the path")
        << root + home + "31 30 8:3 / /home/marie rw - ext4 /dev/sda3 rw\n"
        << "/home/marie"
        << "/home/marie";
    // "/home2" begins the text "/home2x/paul" but is not a folder on that path, so a match must
    // end at a slash or at the end of the path.
    QTest::newRow("a mount whose name only begins like the path's folder")
        << root + "40 22 8:4 / /home2 rw - ext4 /dev/sda4 rw\n"
        << "/home2x/paul"
        << "/";
    // The doubled backslash is C++ spelling: the parser receives \040, the octal code of a blank,
    // and must decode it before comparing with the path.
    QTest::newRow("blanks in the mount point, as mountinfo escapes them")
        << root + "41 22 8:5 / /media/mon\\040disque rw - vfat /dev/sdb1 rw\n"
        << "/media/mon disque/arbres"
        << "/media/mon disque";
    QTest::newRow("of two mounts on one point, the later") << root + home + "50 30 0:60 / /home rw - tmpfs t rw\n"
                                                           << "/home/a"
                                                           << "/home";
    QTest::newRow("nothing readable gives the root") << ""
                                                     << "/home/marie"
                                                     << "/";
}

void SystemFiguresTest::mountPoint() {
    QFETCH(QString, mountinfo);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(mountPointFromMountinfo(mountinfo.toStdString(), path.toStdString()), expected);
}

void SystemFiguresTest::variableWinsOverKernel_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("variable set") << true << QByteArray("12") << "12";
#ifndef Q_OS_WIN
    // Windows has no empty variable: setting one to nothing removes it.
    QTest::newRow("variable set but empty stays empty") << true << QByteArray() << "";
#endif
    // The value column is not used in this row, since the test removes the variable instead of
    // setting it.
    QTest::newRow("variable missing asks the kernel") << false << QByteArray() << "from kernel";
}

void SystemFiguresTest::variableWinsOverKernel() {
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    const char* name = "QUINTOLANE_TEST_FIGURE";
    // Each row sets or removes the variable itself, so no row depends on what an earlier one left
    // behind.
    if (set) {
        qputenv(name, value);
    } else {
        qunsetenv(name);
    }
    // The fallback returns a text found in no value column, so the result shows which of the two
    // sources answered.
    QCOMPARE(environmentOr(name, [] { return QStringLiteral("from kernel"); }), expected);
    qunsetenv(name);
}

// The real values differ from machine to machine, so only ranges and relations between them are
// checked here.
void SystemFiguresTest::thisMachine() {
    const SystemFigures figures = readSystemFigures();
    QVERIFY(figures.totalPhysicalBytes > 0);
    QVERIFY(figures.memoryLoadPercent >= 0 && figures.memoryLoadPercent <= 100);
    QVERIFY(figures.volumeTotalBytes > 0);
    QVERIFY(figures.volumeFreeBytes >= 0 && figures.volumeFreeBytes <= figures.volumeTotalBytes);
#ifdef Q_OS_WIN
    // Drive C:, whatever the drive of the home folder; the system tells the processors itself.
    QCOMPARE(figures.volumeName, QStringLiteral("C:\\"));
    QVERIFY(figures.processorCount.toInt() >= 1);
    QCOMPARE(figures.processorRevision.size(), 4);
#else
    // The volume is named by where it is mounted, and holds the home folder.
    QVERIFY2(figures.volumeName.startsWith(u'/'), qPrintable(figures.volumeName));
    // The count is only checked when this variable is absent, because a value set from outside
    // could be any text.
    if (!qEnvironmentVariableIsSet("NUMBER_OF_PROCESSORS")) {
        QVERIFY(figures.processorCount.toInt() >= 1);
    }
#endif
}

// This main creates no application object, so tests added here must not need one, as widgets
// would.
QTEST_APPLESS_MAIN(SystemFiguresTest)
#include "tst_system_figures.moc"
