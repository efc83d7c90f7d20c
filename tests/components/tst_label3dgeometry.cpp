/*
 * Checks the calculations behind the label without creating one: keeping an angle in range,
 * placing rotated text in its box, shifting that box for the alignment, splitting a bevel into
 * lines and shortening a path. Most tests compare plain numbers from a table with the result of
 * one function. The bevel test draws the returned lines on a small canvas and probes its pixels,
 * and the path test measures with a real font, so its limits are computed from that font and not
 * written as numbers.
 */
#include <limits>

#include <QtTest>

#include <QPainter>

#include "components/Label3DGeometry.h"
#include "components/TextElision.h"

class Label3DGeometryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rotationNormalisation_data();
    void rotationNormalisation();
    void rotatedPlacement_data();
    void rotatedPlacement();
    void rotatedAlignment_data();
    void rotatedAlignment();
    void bevelLeavesTwoCornersUndrawn();
    void pathEllipsisKeepsTheFileName();
};

// Angles end up between 0 and 360, and both ends occur: a positive multiple of 360 stays a full
// turn, while 0 and negative multiples give 0. Other negative angles take the remainder plus 360:
// -361 leaves -1, which becomes 359.
void Label3DGeometryTest::rotationNormalisation_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("stored");
    QTest::newRow("zero stays zero") << 0 << 0;
    QTest::newRow("-1 turns to 359") << -1 << 359;
    QTest::newRow("-360 turns to 0") << -360 << 0;
    QTest::newRow("-361 turns to 359") << -361 << 359;
    QTest::newRow("-720 turns to 0") << -720 << 0;
    QTest::newRow("360 stays a full turn") << 360 << 360;
    QTest::newRow("361 turns to 1") << 361 << 1;
    QTest::newRow("720 stays a full turn") << 720 << 360;
    QTest::newRow("725 turns to 5") << 725 << 5;
    QTest::newRow("far below zero") << -3601 << 359;
    // -2147483648 leaves a remainder of -128, and 360 - 128 = 232. Changing the sign first would
    // overflow, as this number has no positive counterpart in an int.
    QTest::newRow("lowest integer stays in range") << std::numeric_limits<int>::min() << 232;
}

void Label3DGeometryTest::rotationNormalisation() {
    QFETCH(int, given);
    QFETCH(int, stored);
    QCOMPARE(normalizeRotation(given), stored);
}

// At 45 degrees the run of 100 covers 70.7 pixels along both axes and the cell of 20 covers 14.1.
// Fractions are dropped, so the text starts 70 down in a box of 84 x 84.
void Label3DGeometryTest::rotatedPlacement_data() {
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("boxWidth");
    QTest::addColumn<int>("boxHeight");
    // A text 100 pixels wide in a 20-pixel cell.
    QTest::newRow("45 degrees moves the start down") << 45 << 0 << 70 << 84 << 84;
    QTest::newRow("90 degrees reads upwards from the bottom") << 90 << 0 << 100 << 20 << 100;
    QTest::newRow("135 degrees moves right and down") << 135 << 70 << 84 << 84 << 84;
    QTest::newRow("180 degrees starts at the bottom right") << 180 << 100 << 20 << 100 << 20;
    QTest::newRow("270 degrees reads downwards from the right") << 270 << 20 << 0 << 20 << 100;
    // Here the start moves by the slanted cell height, 14.1, and not by the run.
    QTest::newRow("315 degrees moves the start right") << 315 << 14 << 0 << 84 << 84;
    QTest::newRow("a full turn is upright at the corner") << 360 << 0 << 0 << 100 << 20;
}

void Label3DGeometryTest::rotatedPlacement() {
    QFETCH(int, rotation);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, boxWidth);
    QFETCH(int, boxHeight);
    const RotatedPlacement placement = placeRotatedText(100, 20, rotation);
    QCOMPARE(placement.dx, dx);
    QCOMPARE(placement.dy, dy);
    QCOMPARE(placement.boxWidth, boxWidth);
    QCOMPARE(placement.boxHeight, boxHeight);
}

void Label3DGeometryTest::rotatedAlignment_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("shift");
    // The 45-degree box of 84 pixels in a label 200 pixels wide.
    QTest::newRow("left justified stays at the edge") << int(Label3D::Alignment::Left) << 0;
    // The spare room is 200 - 84 = 116 pixels, and half of it is 58.
    QTest::newRow("centred moves half the spare room") << int(Label3D::Alignment::Center) << 58;
    QTest::newRow("right justified moves all the spare room") << int(Label3D::Alignment::Right) << 116;
}

void Label3DGeometryTest::rotatedAlignment() {
    QFETCH(int, alignment);
    QFETCH(int, shift);
    QCOMPARE(rotatedAlignmentShift(Label3D::Alignment(alignment), 200, 84), shift);
}

void Label3DGeometryTest::bevelLeavesTwoCornersUndrawn() {
    // On a 10 x 5 frame: (0, 0) to (9, 4).
    QImage canvas(10, 5, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // The corners passed in are the first and last pixel of the frame, not its width and height.
    // Each line says which of the two colours it takes, so red and green show which pair painted a
    // pixel.
    for (const BevelLine& bevel : bevelLines(0, 0, 9, 4)) {
        painter.setPen(bevel.firstColour ? Qt::red : Qt::green);
        painter.drawLine(bevel.line);
    }
    // Painting has to be finished before the canvas is read.
    painter.end();
    const QRgb first = QColor(Qt::red).rgb();
    const QRgb second = QColor(Qt::green).rgb();
    const QRgb none = QColor(Qt::black).rgb();
    QCOMPARE(canvas.pixel(0, 0), first);
    // Last pixel of the top line, one short of the bare corner at (9, 0); (0, 3) is its
    // counterpart above the bare corner at (0, 4).
    QCOMPARE(canvas.pixel(8, 0), first);
    QCOMPARE(canvas.pixel(0, 3), first);
    QCOMPARE(canvas.pixel(9, 4), second);
    QCOMPARE(canvas.pixel(9, 1), second);
    QCOMPARE(canvas.pixel(1, 4), second);
    QCOMPARE(canvas.pixel(9, 0), none);
    QCOMPARE(canvas.pixel(0, 4), none);
    QCOMPARE(canvas.pixel(4, 2), none);
}

void Label3DGeometryTest::pathEllipsisKeepsTheFileName() {
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString path = QStringLiteral("C:\\Documents\\Genealogie\\Familles\\arbre.ged");
    // Room for one particular shortened form plus a pixel, so the full path cannot fit. The checks
    // leave open how many letters of the first folder survive, but ask for the start, the ellipsis
    // and the whole file name.
    const int room = metrics.horizontalAdvance(QStringLiteral("C:\\Docu\u2026\\arbre.ged")) + 1;
    const QString shortened = elidePath(path, metrics, room, 0);
    QVERIFY2(shortened.endsWith(QStringLiteral("\u2026\\arbre.ged")), qPrintable(shortened));
    QVERIFY2(shortened.startsWith(QStringLiteral("C:\\Do")), qPrintable(shortened));
    QVERIFY(metrics.horizontalAdvance(shortened) <= room);
    // With more room than the path needs it comes back unchanged, without an ellipsis.
    QCOMPARE(elidePath(path, metrics, 10000, 0), path);
}

QTEST_MAIN(Label3DGeometryTest)
#include "tst_label3dgeometry.moc"
