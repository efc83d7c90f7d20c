#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "windows/OkButton.h"

namespace {

bool isGreen(QColor c) {
    return c.alpha() > 200 && c.green() > c.red() + 60 && c.green() > c.blue() + 60;
}
bool isGrey(QColor c) {
    return c.alpha() > 200 && qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12 && c.red() < 200;
}

// Counts the pixels of one 18 x 18 cell that pass the test.
template <typename Test>
int countInCell(const QImage& image, int cell, Test test) {
    int count = 0;
    for (int y = 0; y < okGlyphCell; ++y) {
        for (int x = cell * okGlyphCell; x < (cell + 1) * okGlyphCell; ++x) {
            count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

class OkGlyphTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoCellsSideBySide();
    void normalIsGreenDisabledIsGrey();
};

void OkGlyphTest::twoCellsSideBySide() {
    const QPixmap glyph = okGlyph();
    QCOMPARE(glyph.size(), QSize(36, 18));
    // Corners stay clear so the button face shows around the mark.
    const QImage image = glyph.toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(17, 17), QPoint(18, 0), QPoint(35, 17)}) {
        QCOMPARE(image.pixelColor(corner).alpha(), 0);
    }
}

void OkGlyphTest::normalIsGreenDisabledIsGrey() {
    const QImage image = okGlyph().toImage();
    // The hollow of the mark, in each cell.
    QVERIFY(isGreen(image.pixelColor(7, 13)));
    QVERIFY(isGrey(image.pixelColor(okGlyphCell + 7, 13)));
    QVERIFY(countInCell(image, 0, isGreen) > 20);
    QCOMPARE(countInCell(image, 1, isGreen), 0);
    QVERIFY(countInCell(image, 1, isGrey) > 20);
}

QTEST_MAIN(OkGlyphTest)
#include "tst_ok_glyph.moc"
