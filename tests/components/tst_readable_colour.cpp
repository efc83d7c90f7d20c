// Text colours against what lies behind them: the contrast ratio as WCAG computes it, and the
// colour chosen when the one asked for would not read.

#include <cmath>

#include <QColor>
#include <QTest>

#include "components/ReadableColour.h"

// Checks contrastRatio() against known ratios, and readableOn() by what it picks for a background,
// a wanted colour and one alternative. Each _data() slot fills the table that Qt Test feeds row by
// row to the slot of the same name, so column names and types must match the QFETCH calls. A row
// of readable expects either an exact colour or, with an invalid one, a shade judged by its
// properties.
class ReadableColourTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contrast_data();
    void contrast();
    void readable_data();
    void readable();
};

void ReadableColourTest::contrast_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white, the most") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("a colour on itself, the least") << QColor(0, 0, 128) << QColor(0, 0, 128) << 1.0;
    QTest::newRow("the order does not count") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("navy on white") << QColor(0, 0, 128) << QColor(Qt::white) << 16.0;
    // Relative luminances are about 0.0156 and 0.0356: (0.0356 + 0.05) / (0.0156 + 0.05) gives
    // 1.31.
    QTest::newRow("navy on a dark style's grey") << QColor(0, 0, 128) << QColor(53, 53, 53) << 1.31;
    QTest::newRow("mid grey on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
}

void ReadableColourTest::contrast() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // The table holds rounded ratios, hence the tolerance: navy on white comes to about 16.01, not
    // 16.0.
    QVERIFY2(std::abs(contrastRatio(first, second) - ratio) < 0.05,
             qPrintable(QString::number(contrastRatio(first, second))));
}

void ReadableColourTest::readable_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("alternative");
    QTest::addColumn<QColor>("expected");  // invalid: a shade of the wanted colour, checked below

    const QColor navy(0, 0, 128);
    const QColor darkGrey(53, 53, 53);
    QTest::newRow("navy on a light face stays navy") << QColor(239, 239, 239) << navy << QColor(42, 130, 218) << navy;
    QTest::newRow("navy on a dark face: the palette's link colour when it reads")
        << darkGrey << navy << QColor(138, 180, 248) << QColor(138, 180, 248);
    QTest::newRow("navy on a dark face whose link colour reads no better: a lighter navy")
        << darkGrey << navy << QColor(0, 0, 255) << QColor();
    QTest::newRow("light text on a white box: a darker shade")
        << QColor(Qt::white) << QColor(238, 238, 236) << QColor() << QColor();
}

void ReadableColourTest::readable() {
    QFETCH(QColor, background);
    QFETCH(QColor, wanted);
    QFETCH(QColor, alternative);
    QFETCH(QColor, expected);
    const QColor chosen = readableOn(background, wanted, {alternative});
    QVERIFY2(contrastRatio(chosen, background) >= kReadableContrast, qPrintable(chosen.name()));
    // Exact rows end here, since one of them expects the alternative itself, which the shade
    // checks reject.
    if (expected.isValid()) {
        QCOMPARE(chosen, expected);
        return;
    }
    // A shade of the wanted colour: its hue kept, only as far from it as needed.
    QVERIFY(chosen != alternative);
    // hue() is -1 for greys, which have no hue to keep.
    if (wanted.hue() >= 0) {
        QCOMPARE(chosen.hue(), wanted.hue());
    }
    // The upper bound catches a shade moved much further than the threshold requires, which the
    // checks above would accept.
    QVERIFY2(contrastRatio(chosen, background) < kReadableContrast + 1.0, qPrintable(chosen.name()));
}

QTEST_APPLESS_MAIN(ReadableColourTest)
#include "tst_readable_colour.moc"
