/*
 * Checks the texts of the memory and disk figures as plain functions of numbers, with no window.
 * Each test pairs a _data function, which fills a table, with a function of the same name that Qt
 * Test runs once per row. The digit separator is passed in, so the results do not depend on the
 * machine's locale.
 */
#include <cstdint>

#include <QString>
#include <QTest>

#include "windows/AboutFigureTexts.h"

class AboutFigureTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void physicalMemory_data();
    void physicalMemory();
    void alignedBytes_data();
    void alignedBytes();
    void usedShare_data();
    void usedShare();
};

void AboutFigureTextsTest::physicalMemory_data() {
    // The values streamed into a row must follow the order and exact types of these columns, and
    // QFETCH must use the same names and types. That is why small integers below are written as
    // quint64(...).
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("2 GiB with a blank separator") << 2147483648ULL << " "
                                                  << "2 097 152 Ko";
    // 4294967295 / 1024 is just under 4194304, so cutting the fraction off would show 4 194 303.
    QTest::newRow("largest 32-bit count rounds up") << 4294967295ULL << " "
                                                    << "4 194 304 Ko";
    QTest::newRow("above 4 GiB shown whole") << 17179869184ULL << " "
                                             << "16 777 216 Ko";
    QTest::newRow("beyond a terabyte") << (1099511627776ULL * 3) << " "
                                       << "3 221 225 472 Ko";
    QTest::newRow("separator from the locale") << 2147483648ULL << "."
                                               << "2.097.152 Ko";
    QTest::newRow("narrow no-break space separator")
        << 2147483648ULL << QString(QChar(0x202F)) << QString("2") + QChar(0x202F) + "097" + QChar(0x202F) + "152 Ko";
    // 1536 / 1024 = 1.5, shown as 2.
    QTest::newRow("half a kilobyte rounds up") << quint64(1536) << " "
                                               << "2 Ko";
    QTest::newRow("just under a kilobyte rounds to one") << quint64(1023) << " "
                                                         << "1 Ko";
    QTest::newRow("no memory figure") << quint64(0) << " "
                                      << "0 Ko";
    QTest::newRow("three digits have no separator") << quint64(999 * 1024) << " "
                                                    << "999 Ko";
}

void AboutFigureTextsTest::physicalMemory() {
    QFETCH(quint64, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(physicalMemoryText(bytes, separator), expected);
}

void AboutFigureTextsTest::alignedBytes_data() {
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("capacity");
    QTest::addColumn<QString>("freeSpace");

    // The number is right-aligned in 12 characters after the colon and its blank. "999 999 999"
    // takes 11, which leaves one blank of padding.
    QTest::newRow("eleven characters behind one blank") << 999999999.0 << "Capacité totale :  999 999 999 octets"
                                                        << "Espace libre    :  999 999 999 octets";
    // "9 999 999 999" takes 13 characters, more than the field: it is written whole and just the
    // fixed blank remains.
    QTest::newRow("ten digits already overflow the field") << 9999999999.0 << "Capacité totale : 9 999 999 999 octets"
                                                           << "Espace libre    : 9 999 999 999 octets";
    QTest::newRow("ten to the twelfth written whole") << 1e12 << "Capacité totale : 1 000 000 000 000 octets"
                                                      << "Espace libre    : 1 000 000 000 000 octets";
    // A size of -1 stands for an unreadable volume and is printed as it is: ten blanks of padding
    // and two characters fill the field.
    QTest::newRow("unreadable volume gives ten blanks then -1") << -1.0 << "Capacité totale :           -1 octets"
                                                                << "Espace libre    :           -1 octets";
    QTest::newRow("empty volume") << 0.0 << "Capacité totale :            0 octets"
                                  << "Espace libre    :            0 octets";
}

void AboutFigureTextsTest::alignedBytes() {
    QFETCH(double, bytes);
    QFETCH(QString, capacity);
    QFETCH(QString, freeSpace);
    QCOMPARE(capacityText(bytes, QStringLiteral(" ")), capacity);
    QCOMPARE(freeSpaceText(bytes, QStringLiteral(" ")), freeSpace);
}

void AboutFigureTextsTest::usedShare_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("free");
    QTest::addColumn<QString>("expected");

    // (800 - 700) / 800 is 12.5 %. Exact halves go to the even neighbour, so this one goes down
    // while 37.5 below goes up; ordinary rounding would give 13.
    QTest::newRow("12.5 goes to the even 12") << 800e9 << 700e9 << "Espace utilisé  : 12 %";
    QTest::newRow("37.5 goes to the even 38") << 800e9 << 500e9 << "Espace utilisé  : 38 %";
    QTest::newRow("0.5 goes to the even 0") << 1000.0 << 995.0 << "Espace utilisé  : 0 %";
    // 6 used of 1000 is 0.6 %, past the half, so the even rule does not apply.
    QTest::newRow("above a half rounds up") << 1000.0 << 994.0 << "Espace utilisé  : 1 %";
    QTest::newRow("below a half rounds down") << 3.0 << 2.0 << "Espace utilisé  : 33 %";
    QTest::newRow("full volume") << 500.0 << 0.0 << "Espace utilisé  : 100 %";
    QTest::newRow("unreadable volume") << -1.0 << -1.0 << "Espace utilisé  : 0 %";
    // Dividing by a total of zero would have no meaningful result; the share is expected to be 0.
    QTest::newRow("volume of size zero") << 0.0 << 0.0 << "Espace utilisé  : 0 %";
}

void AboutFigureTextsTest::usedShare() {
    QFETCH(double, total);
    QFETCH(double, free);
    QFETCH(QString, expected);
    QCOMPARE(usedShareText(total, free), expected);
}

// No application object is created, since these tests work on strings alone.
QTEST_APPLESS_MAIN(AboutFigureTextsTest)
#include "tst_about_figure_texts.moc"
