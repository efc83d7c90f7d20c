#include <QtTest>

#include "components/DividerLine.h"
#include "components/DividerLineGeometry.h"

namespace {

const QRgb Background = qRgb(0x20, 0x40, 0xC0);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

QImage renderDivider(DividerLine& line) {
    QImage image(line.size(), QImage::Format_RGB32);
    image.fill(Background);
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

class DividerLineTest : public QObject {
    Q_OBJECT

private slots:
    void defaults();
    void paintsOnlyItsLines_data();
    void paintsOnlyItsLines();
    void unknownDirectionHasNoLines();
};

void DividerLineTest::defaults() {
    DividerLine line;
    QCOMPARE(line.size(), QSize(200, 50));
    QCOMPARE(line.direction(), DividerLine::drHoriz);
    QCOMPARE(line.railStyle(), DividerLine::stSunken);
}

void DividerLineTest::paintsOnlyItsLines_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("railStyle");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("greyAt");
    QTest::addColumn<int>("whiteAt");  // -1: no white line inside the control
    const int h = DividerLine::drHoriz;
    const int v = DividerLine::drVert;
    QTest::newRow("default 200 x 50: grey row 24, white row 25")
        << h << int(DividerLine::stSunken) << QSize(200, 50) << 24 << 25;
    QTest::newRow("1 px high sunken: white clipped below")
        << h << int(DividerLine::stSunken) << QSize(355, 1) << 0 << -1;
    QTest::newRow("1 px high raised: white clipped above")
        << h << int(DividerLine::stRaised) << QSize(355, 1) << 0 << -1;
    QTest::newRow("1 px high none: grey only") << h << int(DividerLine::stNone) << QSize(355, 1) << 0 << -1;
    QTest::newRow("2 px sunken: grey then white") << h << int(DividerLine::stSunken) << QSize(40, 2) << 0 << 1;
    QTest::newRow("2 px sunken plus: white clipped") << h << int(DividerLine::stSunkenPlus) << QSize(40, 2) << 0 << -1;
    QTest::newRow("odd height raised plus: white two above")
        << h << int(DividerLine::stRaisedPlus) << QSize(30, 9) << 4 << 2;
    QTest::newRow("vertical 355 x 1 keeps its size: column 177")
        << v << int(DividerLine::stSunken) << QSize(355, 1) << 177 << 178;
    QTest::newRow("vertical raised: white left of grey") << v << int(DividerLine::stRaised) << QSize(10, 30) << 4 << 3;
}

void DividerLineTest::paintsOnlyItsLines() {
    QFETCH(int, direction);
    QFETCH(int, railStyle);
    QFETCH(QSize, size);
    QFETCH(int, greyAt);
    QFETCH(int, whiteAt);
    DividerLine line;
    line.resize(size);
    line.setDirection(DividerLine::Direction(direction));
    line.setRailStyle(DividerLine::RailStyle(railStyle));
    const QImage image = renderDivider(line);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int across = direction == DividerLine::drHoriz ? y : x;
            const QRgb expected = across == whiteAt ? White : across == greyAt ? Grey : Background;
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }
}

void DividerLineTest::unknownDirectionHasNoLines() {
    const DividerLines lines = dividerLines(DividerLine::Direction(7), DividerLine::stSunken, 200, 50);
    QVERIFY(!lines.grey);
    QVERIFY(!lines.white);
    // An empty divider still computes its centre as 0, not -1.
    QCOMPARE(dividerLines(DividerLine::drHoriz, DividerLine::stNone, 200, 0).grey, std::optional<int>(0));
}

QTEST_MAIN(DividerLineTest)
#include "tst_divider_line.moc"
