/*
 * Renders divider lines of several sizes, orientations and shapes into an image and compares the
 * colour of each pixel with a table of expected positions. A table entry says where the grey and
 * the white line lie across the control; the test builds the widget from it, renders it through
 * renderDivider() and walks the image. The last test needs no widget and asks dividerLines()
 * directly, with an unknown orientation and with a height of 0.
 */
#include <QtTest>

#include "components/DividerLine.h"

namespace {

// qRgb() sets alpha to 0xFF, as does QImage::pixel() for Format_RGB32, so colours can be compared
// as plain numbers.
const QRgb Background = qRgb(0x20, 0x40, 0xC0);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

QImage renderDivider(DividerLine& line) {
    QImage image(line.size(), QImage::Format_RGB32);
    image.fill(Background);
    // DrawChildren without DrawWindowBackground keeps render() from filling in the widget's own
    // background, so unpainted pixels still show Background.
    line.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

class DividerLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void paintsOnlyItsLines_data();
    void paintsOnlyItsLines();
    void unknownOrientationHasNoLines();
};

void DividerLineTest::defaults() {
    DividerLine line;
    QCOMPARE(line.size(), QSize(200, 50));
    QCOMPARE(line.orientation(), Qt::Horizontal);
    QCOMPARE(line.shape(), DividerLine::Shape::Sunken);
}

void DividerLineTest::paintsOnlyItsLines_data() {
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<DividerLine::Shape>("shape");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("greyAt");
    QTest::addColumn<int>("whiteAt");  // -1: no white line inside the control
    const Qt::Orientation h = Qt::Horizontal;
    const Qt::Orientation v = Qt::Vertical;
    // The expected grey positions follow (extent - 1) / 2 in whole numbers: (50 - 1) / 2 = 24
    // here, (355 - 1) / 2 = 177 for the wide vertical line. A white line lies one pixel from grey,
    // or two with a gap, and is lost when that falls outside the control.
    QTest::newRow("default 200 x 50: grey row 24, white row 25")
        << h << DividerLine::Shape::Sunken << QSize(200, 50) << 24 << 25;
    QTest::newRow("1 px high sunken: white clipped below")
        << h << DividerLine::Shape::Sunken << QSize(355, 1) << 0 << -1;
    QTest::newRow("1 px high raised: white clipped above")
        << h << DividerLine::Shape::Raised << QSize(355, 1) << 0 << -1;
    QTest::newRow("1 px high none: grey only") << h << DividerLine::Shape::Single << QSize(355, 1) << 0 << -1;
    QTest::newRow("2 px sunken: grey then white") << h << DividerLine::Shape::Sunken << QSize(40, 2) << 0 << 1;
    QTest::newRow("2 px sunken plus: white clipped")
        << h << DividerLine::Shape::SunkenWithGap << QSize(40, 2) << 0 << -1;
    QTest::newRow("odd height raised plus: white two above")
        << h << DividerLine::Shape::RaisedWithGap << QSize(30, 9) << 4 << 2;
    QTest::newRow("vertical 355 x 1 keeps its size: column 177")
        << v << DividerLine::Shape::Sunken << QSize(355, 1) << 177 << 178;
    QTest::newRow("vertical raised: white left of grey") << v << DividerLine::Shape::Raised << QSize(10, 30) << 4 << 3;
}

void DividerLineTest::paintsOnlyItsLines() {
    QFETCH(Qt::Orientation, orientation);
    QFETCH(DividerLine::Shape, shape);
    QFETCH(QSize, size);
    QFETCH(int, greyAt);
    QFETCH(int, whiteAt);
    DividerLine line;
    line.resize(size);
    // With the orientation set after the size, a setter that swapped width and height would turn
    // 355 x 1 into 1 x 355 and fail the row that expects column 177.
    line.setOrientation(orientation);
    line.setShape(shape);
    const QImage image = renderDivider(line);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int across = orientation == Qt::Horizontal ? y : x;
            const QRgb expected = across == whiteAt ? White : across == greyAt ? Grey : Background;
            if (image.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }
}

void DividerLineTest::unknownOrientationHasNoLines() {
    // Qt::Orientation has the values 1 and 2, so 0 is neither horizontal nor vertical.
    const DividerLines lines = dividerLines(Qt::Orientation(0), DividerLine::Shape::Sunken, 200, 50);
    QVERIFY(!lines.grey);
    QVERIFY(!lines.white);
    // An empty divider still computes its centre as 0, not -1.
    QCOMPARE(dividerLines(Qt::Horizontal, DividerLine::Shape::Single, 200, 0).grey, std::optional<int>(0));
}

QTEST_MAIN(DividerLineTest)
#include "tst_divider_line.moc"
