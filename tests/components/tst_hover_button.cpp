/*
 * Checks that a HoverButton sends one signal for each crossing of its edge by the pointer, and
 * that a sheet of two glyphs becomes separate normal and disabled icons. For the crossings,
 * CrossingLog filters the button's events and listens to its signals, so that one list holds both
 * in the order they happened; the test moves a simulated pointer over a shown window and waits for
 * that list. The glyph test shows no window and reads pixels of the icon's pixmaps.
 */
#include <QtTest>

#include <QPainter>
#include <QStyleFactory>

#include "components/HoverButton.h"

namespace {

// Writes down, in order, the pointer events the button receives and the signals it sends.
class CrossingLog : public QObject {
public:
    explicit CrossingLog(HoverButton* button) {
        button->installEventFilter(this);
        // With this as the context object the connection ends when the log is destroyed, so the
        // lambda cannot write to a dead list.
        connect(button, &HoverButton::entered, this, [this, button] {
            entries << QStringLiteral("over");
            underMouseAtSignal << button->underMouse();
        });
        connect(button, &HoverButton::left, this, [this, button] {
            entries << QStringLiteral("out");
            underMouseAtSignal << button->underMouse();
        });
    }

    QStringList entries;
    QList<bool> underMouseAtSignal;

protected:
    // A filter sees each event before the button's own handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Enter:
                entries << QStringLiteral("Enter");
                break;
            case QEvent::HoverEnter:
                entries << QStringLiteral("HoverEnter");
                break;
            case QEvent::Leave:
                entries << QStringLiteral("Leave");
                break;
            case QEvent::HoverLeave:
                entries << QStringLiteral("HoverLeave");
                break;
            default:
                break;
        }
        // The base filter returns false, which lets the event travel on to the button; returning
        // true would stop the very handling under test.
        return QObject::eventFilter(watched, event);
    }
};

QPixmap twoGlyphs(bool withAlpha) {
    // Normal image: green square on a see-through ground; disabled image: grey square.
    QImage sheet(36, 18, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    sheet.fill(withAlpha ? QColor(Qt::transparent) : QColor(Qt::magenta));
    QPainter painter(&sheet);
    painter.fillRect(QRect(4, 4, 10, 10), Qt::green);
    // The second image starts at x = 18, so this square sits in its half where the green one does:
    // 22 - 18 = 4.
    painter.fillRect(QRect(22, 4, 10, 10), Qt::gray);
    painter.end();
    return QPixmap::fromImage(sheet);
}

}  // namespace

class HoverButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oneSignalPerCrossing();
    void glyphImages_data();
    void glyphImages();
};

void HoverButtonTest::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void HoverButtonTest::oneSignalPerCrossing() {
#ifdef Q_OS_WIN
    QSKIP("Wine loses the crossings of a pointer that the test moves quickly");
#endif
    QWidget window;
    window.resize(200, 100);
    auto* button = new HoverButton(&window);
    button->setText(QStringLiteral("OK"));
    button->setGeometry(20, 20, 80, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Created once the window is exposed, so events from showing it stay out of the list.
    CrossingLog log(button);
    const QStringList crossingIn{QStringLiteral("Enter"), QStringLiteral("HoverEnter"), QStringLiteral("over")};
    const QStringList crossingOut{QStringLiteral("Leave"), QStringLiteral("HoverLeave"), QStringLiteral("out")};

    // The button covers x 20 to 99 and y 20 to 49. Starting outside it makes the next move a real
    // entry.
    QTest::mouseMove(&window, QPoint(150, 80));
    QTest::mouseMove(&window, QPoint(40, 30));
    // Pointer events arrive through the event loop, so the macro keeps processing events until the
    // list matches or its time runs out.
    QTRY_COMPARE(log.entries, crossingIn);
    // Moving within the button and then out: only the leave follows.
    QTest::mouseMove(&window, QPoint(60, 40));
    QTest::mouseMove(&window, QPoint(150, 80));
    QTRY_COMPARE(log.entries, crossingIn + crossingOut);
    QTest::mouseMove(&window, QPoint(30, 25));
    QTest::mouseMove(&window, QPoint(5, 5));
    QTRY_COMPARE(log.entries, crossingIn + crossingOut + crossingIn + crossingOut);
    // Each signal finds the button's hover state already updated.
    QCOMPARE(log.underMouseAtSignal, (QList<bool>{true, false, true, false}));
}

void HoverButtonTest::glyphImages_data() {
    QTest::addColumn<bool>("withAlpha");
    QTest::newRow("glyph with its own transparency") << true;
    QTest::newRow("opaque glyph: the bottom-left colour is see-through") << false;
}

void HoverButtonTest::glyphImages() {
    QFETCH(bool, withAlpha);
    HoverButton button;
    button.setGlyphCount(2);
    button.setGlyph(twoGlyphs(withAlpha));
    QCOMPARE(button.glyphCount(), 2);
    QCOMPARE(button.iconSize(), QSize(18, 18));
    const QImage normal = button.icon().pixmap(QSize(18, 18), QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(18, 18), QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(18, 18));
    // The centre lies in the coloured square, which spans 4 to 13 both ways. A QColor made from a
    // QRgb ignores the alpha, so transparency is checked separately below.
    QCOMPARE(QColor(normal.pixel(9, 9)), QColor(Qt::green));
    QCOMPARE(QColor(disabled.pixel(9, 9)), QColor(Qt::gray));
    // Pixel (0, 17) is the bottom-left corner, magenta in the opaque sheet; both it and the ground
    // of the disabled image have to come out with alpha 0.
    QCOMPARE(qAlpha(normal.pixel(0, 17)), 0);
    QCOMPARE(qAlpha(disabled.pixel(1, 1)), 0);
}

QTEST_MAIN(HoverButtonTest)
#include "tst_hover_button.moc"
