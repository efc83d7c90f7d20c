// The icon file of the Windows program, as the build makes it: every size of the window's icon,
// each the same picture, pixel for pixel, as the window draws.

#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

#include "app/AppIcon.h"

class IconFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsEverySizeAsTheWindowDrawsIt();
};

void IconFileTest::holdsEverySizeAsTheWindowDrawsIt() {
    QImageReader reader(QStringLiteral(QUINTOLANE_ICON_FILE), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QSet<int> sizes;
    for (int k = 0; k < reader.imageCount(); ++k) {
        QVERIFY(reader.jumpToImage(k));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        const QImage drawn = drawAppIcon(image.width()).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(image.convertToFormat(QImage::Format_ARGB32) == drawn, qPrintable(QString::number(image.width())));
        sizes.insert(image.width());
    }
    QCOMPARE(sizes, (QSet<int>{16, 24, 32, 48, 64, 128, 256}));
}

QTEST_MAIN(IconFileTest)
#include "tst_icon_file.moc"
