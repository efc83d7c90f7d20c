/*
 * Checks the look and behaviour of Label3D, mostly by painting it into an image and reading pixels
 * back. makeLabel() builds a label with a fixed palette and font, render() paints it over a known
 * background, and count(), inkBounds() and verifyCopiesFollowText() reduce the image to something
 * comparable: the pixels of a colour, the drawn area, the offset copies around the text. Size
 * tests take their expected values from QFontMetrics or placeRotatedText(). The link tests send
 * enter and leave events by hand, and linkSequence() also clicks and records signals and opened
 * addresses in one list.
 */
#include <memory>

#include <QtTest>

#include <QStyle>
#include <QStyleFactory>

#include "components/Label3D.h"
#include "components/Label3DGeometry.h"
#include "tests/support/UrlRecorder.h"

namespace {

// Pure colours, so that every pixel of a drawing without antialiasing names what drew it.
const QRgb Background = qRgb(0xFF, 0xFF, 0xC0);
const QRgb Text = qRgb(0x00, 0x00, 0xFF);
const QRgb GreyText = qRgb(0x00, 0xA0, 0x00);
const QRgb Dark = qRgb(0xFF, 0x00, 0x00);
const QRgb Light = qRgb(0xFF, 0x00, 0xFF);
// Opaque has the same value as White, and Frame the same as Dark. That does no harm while no test
// has to tell the two of a pair apart: the fill and frame tests use an empty caption, so no text
// or copy is in their images.
const QRgb Opaque = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Grey = qRgb(0x80, 0x80, 0x80);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Frame = qRgb(0xFF, 0x00, 0x00);

QPalette fixedPalette() {
    QPalette colours = QApplication::style()->standardPalette();
    // Without a colour group, setColor() writes the role for all groups. The Disabled entries
    // therefore have to come after the general ones, or they would be overwritten.
    colours.setColor(QPalette::WindowText, QColor(Text));
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(GreyText));
    colours.setColor(QPalette::Dark, QColor(Dark));
    colours.setColor(QPalette::Light, QColor(Light));
    // The disabled group's own 3-D colours must not reach a disabled label's copies.
    colours.setColor(QPalette::Disabled, QPalette::Dark, QColor(0x40, 0x40, 0x40));
    colours.setColor(QPalette::Disabled, QPalette::Light, QColor(0xC0, 0xC0, 0xC0));
    return colours;
}

std::unique_ptr<Label3D> makeLabel(const QString& caption) {
    auto label = std::make_unique<Label3D>();
    label->setPalette(fixedPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the screen's resolution, and without antialiasing the
    // letters have no blended edge pixels that would match none of the colours above.
    font.setPixelSize(20);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    label->setFont(font);
    // The label starts with auto-size on and the Raised style, so it takes the size of this
    // caption and draws a dark copy. Tests that need a fixed size or the bare text switch these
    // off themselves.
    label->setCaption(caption);
    return label;
}

QImage render(Label3D& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Background);
    // Children only: what the label itself paints, over a background that stands for its parent.
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int count(const QImage& image, QRgb colour) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += image.pixel(x, y) == colour ? 1 : 0;
    return found;
}

QRect inkBounds(const QImage& image) {
    // A null rectangle united with a pixel gives just that pixel, so the first hit sets the bounds
    // and a blank image returns an empty rectangle. right() and bottom() are the last inked column
    // and row, not one past them.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != Background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The offset counts pixels from the main text to its copy, positive to the right and down.
struct Copy {
    QPoint offset;
    QRgb colour;
};

// Every pixel of a copy's colour must sit at its offset from a pixel of the main text, which is
// drawn last over everything.
void verifyCopiesFollowText(const QImage& image, QRgb main, const QList<Copy>& copies) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == Background || pixel == main)
                continue;
            bool explained = false;
            for (const Copy& copy : copies) {
                // Going back by the offset finds the text pixel that this one copies: with offset
                // (1, 1), a dark pixel at (10, 8) needs main text at (9, 7).
                const QPoint source = QPoint(x, y) - copy.offset;
                // Near an edge the source can lie outside the image, so valid() has to be asked
                // before pixel() reads it.
                if (pixel == copy.colour && image.valid(source) && image.pixel(source) == main)
                    explained = true;
            }
            // QFAIL returns from this helper alone; the test is recorded as failed, but the
            // calling function carries on.
            if (!explained)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
    }
    // A blank image would pass the loop above, since it skips background pixels. These counts
    // demand that the text and each expected copy were really drawn.
    QVERIFY(count(image, main) > 0);
    for (const Copy& copy : copies)
        QVERIFY2(count(image, copy.colour) > 0, "a copy left no pixel of its own");
}

}  // namespace

// Makes the list a type that QTest::addColumn() and QFETCH can carry. The macro specialises a Qt
// template and so has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Copy>)

class Label3DTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void defaults();
    void effectCopiesSurroundTheText_data();
    void effectCopiesSurroundTheText();
    void disabledTextTurnsGreyButCopiesKeepTheirColours();
    void opaqueLabelFillsItsBackground();
    void frameEdges_data();
    void frameEdges();
    void rotatedTextFillsItsBox_data();
    void rotatedTextFillsItsBox();
    void autoSizeMeasuresAtLeastOneLine_data();
    void autoSizeMeasuresAtLeastOneLine();
    void autoSizeCutsOffCopiesAtTheEdge();
    void ellipsesSwitchAutoSizeOff();
    void endEllipsisShortensToTheWidth();
    void wrappedEndEllipsisKeepsWholeLines();
    void rotationComparesBeforeNormalising();
    void linkSequence_data();
    void linkSequence();
    void labelStyleChangeWaitsForTheNextEntry();
};

void Label3DTest::initTestCase() {
    // Qt Test runs this before the other tests, so fixedPalette() takes its standard palette from
    // Fusion and not from the platform's style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void Label3DTest::defaults() {
    // A bare label, not one from makeLabel(), which would replace the font and caption and with
    // them the size checked here.
    Label3D label;
    QCOMPARE(label.size(), QSize(65, 17));
    QVERIFY(label.autoSize());
    QVERIFY(label.transparent());
    QVERIFY(label.showsMnemonic());
    QVERIFY(!label.wordWrap());
    QVERIFY(!label.border());
    QCOMPARE(label.borderWidth(), 1);
    QCOMPARE(label.borderColor(), QColor(Qt::red));
    QCOMPARE(label.borderPenStyle(), Qt::SolidLine);
    QCOMPARE(label.borderShape(), Label3D::BorderShape::Outline);
    QCOMPARE(label.textStyle(), Label3D::Style::Raised);
    QCOMPARE(label.link(), Label3D::Link::None);
    QCOMPARE(label.elision(), Label3D::Elision::None);
    QCOMPARE(label.shadowOffset(), 1);
    QCOMPARE(label.rotation(), 0);
    QCOMPARE(label.alignment(), Label3D::Alignment::Left);
    QCOMPARE(label.textLayout(), Label3D::TextLayout::Top);
    QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    QVERIFY(label.address().isEmpty());
}

void Label3DTest::effectCopiesSurroundTheText_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QList<Copy>>("copies");
    QTest::newRow("none: the text alone") << int(Label3D::Style::None) << 1 << QList<Copy>{};
    QTest::newRow("raised: dark one pixel down right")
        << int(Label3D::Style::Raised) << 1 << QList<Copy>{{{1, 1}, Dark}};
    QTest::newRow("light raised: dark down right, light up left")
        << int(Label3D::Style::Embossed) << 1 << QList<Copy>{{{1, 1}, Dark}, {{-1, -1}, Light}};
    QTest::newRow("recessed: light one pixel down right")
        << int(Label3D::Style::Recessed) << 1 << QList<Copy>{{{1, 1}, Light}};
    QTest::newRow("heavy recessed: light down right, dark up left")
        << int(Label3D::Style::Engraved) << 1 << QList<Copy>{{{1, 1}, Light}, {{-1, -1}, Dark}};
    // The one row whose shift is not 1: it shows that the copy's distance follows
    // setShadowOffset() and is not fixed.
    QTest::newRow("shadow with shift 2, as the about window's title")
        << int(Label3D::Style::Shadow) << 2 << QList<Copy>{{{2, 2}, Dark}};
}

void Label3DTest::effectCopiesSurroundTheText() {
    QFETCH(int, style);
    QFETCH(int, shift);
    QFETCH(QList<Copy>, copies);
    auto label = makeLabel(QStringLiteral("Quintolane"));
    // Auto-size goes off before the resize, so that the label keeps 160 x 36 instead of fitting
    // itself to the text.
    label->setAutoSize(false);
    label->resize(160, 36);
    label->setTextStyle(Label3D::Style(style));
    label->setShadowOffset(shift);
    // The caption is drawn away from the edges so that no copy is cut off.
    label->setAlignment(Label3D::Alignment::Center);
    label->setTextLayout(Label3D::TextLayout::Center);
    const QImage image = render(*label);
    verifyCopiesFollowText(image, Text, copies);
    QCOMPARE(image.pixel(0, 0), Background);  // transparent: the parent shows around the letters
}

void Label3DTest::disabledTextTurnsGreyButCopiesKeepTheirColours() {
    auto label = makeLabel(QStringLiteral("Quintolane"));
    label->setTextStyle(Label3D::Style::Embossed);
    label->setAutoSize(false);
    label->resize(160, 36);
    label->setAlignment(Label3D::Alignment::Center);
    label->setTextLayout(Label3D::TextLayout::Center);
    label->setEnabled(false);
    const QImage image = render(*label);
    // The main text must have left the normal colour altogether. The copies are looked for in Dark
    // and Light of the normal group; one drawn in the disabled 0x40 or 0xC0 grey would match no
    // entry of the list and fail.
    QCOMPARE(count(image, Text), 0);
    verifyCopiesFollowText(image, GreyText, {{{1, 1}, Dark}, {{-1, -1}, Light}});
}

void Label3DTest::opaqueLabelFillsItsBackground() {
    // With no letters to draw, all 20 * 10 = 200 pixels have to carry the background colour.
    auto label = makeLabel(QString());
    label->setAutoSize(false);
    label->resize(20, 10);
    label->setTransparent(false);
    label->setBackgroundColor(QColor(Opaque));
    const QImage image = render(*label);
    QCOMPARE(count(image, Opaque), 20 * 10);
}

void Label3DTest::frameEdges_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    // Expected colours: corners top-left, top-right, bottom-left, bottom-right, then the middle of
    // the top, left, right and bottom edges, then the inside.
    QTest::addColumn<QList<QRgb>>("expected");
    const QRgb o = Background;
    QTest::newRow("outline on the outermost pixels")
        << int(Label3D::BorderShape::Outline) << 1
        << QList<QRgb>{Frame, Frame, Frame, Frame, Frame, Frame, Frame, Frame, o};
    // Read in the order given above, the corners are grey, bare, bare, white: the grey pair of
    // edges and the white pair both stop short of the top-right and bottom-left corners.
    QTest::newRow("recessed: grey top left, white bottom right, two corners bare")
        << int(Label3D::BorderShape::Recessed) << 1 << QList<QRgb>{Grey, o, o, White, Grey, Grey, White, White, o};
    QTest::newRow("raised: white top left, grey bottom right, two corners bare")
        << int(Label3D::BorderShape::Raised) << 1 << QList<QRgb>{White, o, o, Grey, White, White, Grey, Grey, o};
    // A QPen of width 0 still draws a line one pixel wide in Qt, so an absent frame cannot be left
    // to the pen width.
    QTest::newRow("width 0 draws no frame")
        << int(Label3D::BorderShape::Outline) << 0 << QList<QRgb>{o, o, o, o, o, o, o, o, o};
    QTest::newRow("negative width draws no frame")
        << int(Label3D::BorderShape::Raised) << -2 << QList<QRgb>{o, o, o, o, o, o, o, o, o};
}

void Label3DTest::frameEdges() {
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(QList<QRgb>, expected);
    auto label = makeLabel(QString());
    label->setAutoSize(false);
    label->resize(40, 20);
    label->setBorder(true);
    label->setBorderShape(Label3D::BorderShape(type));
    label->setBorderWidth(width);
    const QImage image = render(*label);
    // These points must stay in the order of the expected colours. The label is 40 x 20, so its
    // last pixel is (39, 19) and the edge middles lie at x = 20 and y = 10.
    const QList<QPoint> probes{{0, 0}, {39, 0}, {0, 19}, {39, 19}, {20, 0}, {0, 10}, {39, 10}, {20, 19}, {20, 10}};
    for (qsizetype i = 0; i < probes.size(); ++i) {
        const QPoint p = probes.at(i);
        if (image.pixel(p) != expected.at(i))
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(p.x()).arg(p.y()).arg(image.pixel(p), 8, 16)));
    }
}

void Label3DTest::rotatedTextFillsItsBox_data() {
    QTest::addColumn<int>("rotation");
    // Compared just for quarter turns; at 45 degrees the value is fetched but not used, since
    // slanted text has no clear long side.
    QTest::addColumn<bool>("upright");  // wider than tall
    QTest::newRow("45 degrees") << 45 << true;
    QTest::newRow("90 degrees, reading upwards") << 90 << false;
    QTest::newRow("180 degrees, upside down") << 180 << true;
    QTest::newRow("270 degrees, reading downwards") << 270 << false;
    QTest::newRow("a full turn, upright") << 360 << true;
}

void Label3DTest::rotatedTextFillsItsBox() {
    QFETCH(int, rotation);
    QFETCH(bool, upright);
    // The expected size below measures the caption as it stands, with the & and the tab in it:
    // horizontalAdvance() is given no flag to hide a mnemonic or expand tabs.
    auto label = makeLabel(QStringLiteral("Rotation & tab\t"));
    // The default style would add a dark copy, and the ink would no longer be that of the text
    // alone.
    label->setTextStyle(Label3D::Style::None);
    label->setRotation(rotation);
    const QFontMetrics metrics(label->font());
    const RotatedPlacement placement =
        placeRotatedText(metrics.horizontalAdvance(label->caption()), metrics.height(), rotation);
    QCOMPARE(label->size(), QSize(placement.boxWidth, placement.boxHeight));
    // Turned the wrong way the run would leave the box and draw nothing inside it.
    const QRect ink = inkBounds(render(*label));
    QVERIFY(!ink.isEmpty());
    // Letters do not fill the whole height of their line, so the test asks for more than half of
    // the box and not for all of it.
    QVERIFY2(ink.width() > label->width() / 2 && ink.height() > label->height() / 2,
             "the text should fill most of its box");
    if (rotation % 90 == 0)
        QCOMPARE(ink.width() > ink.height(), upright);
}

void Label3DTest::autoSizeMeasuresAtLeastOneLine_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("showsMnemonic");
    QTest::addColumn<QString>("measuredAs");
    QTest::newRow("empty caption counts as a space") << QString() << true << QStringLiteral(" ");
    QTest::newRow("a lone accelerator mark counts as a space") << QStringLiteral("&") << true << QStringLiteral(" ");
    QTest::newRow("a lone & is itself without accelerators") << QStringLiteral("&") << false << QStringLiteral("&");
    QTest::newRow("the accelerator mark takes no room")
        << QStringLiteral("&Fichier") << true << QStringLiteral("Fichier");
}

void Label3DTest::autoSizeMeasuresAtLeastOneLine() {
    QFETCH(QString, caption);
    QFETCH(bool, showsMnemonic);
    QFETCH(QString, measuredAs);
    // Starting from a real caption makes the empty one a change, so the label has to measure again
    // and cannot just keep its first size.
    auto label = makeLabel(QStringLiteral("x"));
    label->setShowsMnemonic(showsMnemonic);
    label->setCaption(caption);
    const QFontMetrics metrics(label->font());
    // The flags leave out Qt::TextShowMnemonic, so an & in measuredAs counts as a letter. That is
    // why the table gives the text with its accelerator mark already removed.
    QCOMPARE(label->size(), metrics.size(Qt::TextExpandTabs, measuredAs));
    // Stated apart from the width rule: even an empty caption keeps the height of one line and
    // does not collapse to 0.
    QCOMPARE(label->height(), metrics.height());
}

void Label3DTest::autoSizeCutsOffCopiesAtTheEdge() {
    // Sized to the plain text, the copy moved right and down loses its last Shift pixels.
    auto label = makeLabel(QStringLiteral("l"));
    label->setTextStyle(Label3D::Style::Shadow);
    label->setShadowOffset(3);
    const QFontMetrics metrics(label->font());
    QCOMPARE(label->size(), metrics.size(Qt::TextExpandTabs, QStringLiteral("l")));
    const QImage clipped = render(*label);
    // Three more pixels each way match the shift of 3, so the copy now fits. The main text hides
    // the same part of it in both images, which leaves the clipped edge as the difference between
    // the counts.
    label->setAutoSize(false);
    label->resize(label->width() + 3, label->height() + 3);
    const QImage whole = render(*label);
    QVERIFY(count(whole, Dark) > count(clipped, Dark));
}

void Label3DTest::ellipsesSwitchAutoSizeOff() {
    auto label = makeLabel(QStringLiteral("x"));
    label->setElision(Label3D::Elision::Path);
    QVERIFY(!label->autoSize());
    // Switched back on so that End has something to turn off; otherwise the check after it would
    // pass on the effect of Path.
    label->setAutoSize(true);
    label->setElision(Label3D::Elision::End);
    QVERIFY(!label->autoSize());
    // Returning to None does not bring auto-size back: whoever removes the ellipsis has to switch
    // it on again.
    label->setElision(Label3D::Elision::None);
    QVERIFY(!label->autoSize());
}

void Label3DTest::endEllipsisShortensToTheWidth() {
    auto label = makeLabel(QStringLiteral("Une légende bien trop longue pour sa place"));
    label->setTextStyle(Label3D::Style::None);
    label->setAutoSize(false);
    label->resize(120, 30);
    // Columns run from 0 to 119, and the check below accepts ink that ends at 117 or later,
    // because a gap between two letters may fall on the edge.
    const QRect cut = inkBounds(render(*label));
    label->setElision(Label3D::Elision::End);
    const QRect shortened = inkBounds(render(*label));
    // Clipped text runs to the edge; shortened text ends with its ellipsis inside the label.
    QVERIFY(cut.right() >= label->width() - 3);
    QVERIFY(shortened.right() < cut.right());
}

void Label3DTest::wrappedEndEllipsisKeepsWholeLines() {
    auto label = makeLabel(QStringLiteral("Une légende bien trop longue pour tenir sur les deux lignes de sa place"));
    label->setTextStyle(Label3D::Style::None);
    label->setWordWrap(true);
    label->setAutoSize(false);
    // Lines start at multiples of the line spacing. With a spacing of 24, say, the label is 60
    // high, the third line starts at row 48, and ink at or below that row belongs to it.
    const int line = QFontMetrics(label->font()).lineSpacing();
    // Room for two and a half lines: clipped text shows the top of a third one.
    label->resize(150, 2 * line + line / 2);
    const QRect clipped = inkBounds(render(*label));
    QVERIFY(clipped.bottom() >= 2 * line);
    label->setElision(Label3D::Elision::End);
    const QRect shortened = inkBounds(render(*label));
    // Together with the next check this places the lowest ink inside the second line, from line to
    // 2 * line - 1, so the half-visible third line is gone and nothing more.
    QVERIFY(shortened.bottom() < 2 * line);
    QVERIFY(shortened.bottom() >= line);  // the second line is still there
    QVERIFY(shortened.right() < label->width());
}

void Label3DTest::rotationComparesBeforeNormalising() {
    Label3D label;
    label.setRotation(-1);
    QCOMPARE(label.rotation(), 359);
    label.setRotation(10);
    // 370 - 360 = 10, so the label has to report the same angle as before.
    label.setRotation(370);
    QCOMPARE(label.rotation(), 10);
    // A full turn is kept as 360 and not folded to 0.
    label.setRotation(360);
    QCOMPARE(label.rotation(), 360);
}

void Label3DTest::linkSequence_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");  // empty: nothing opened
    QTest::newRow("web address is opened unchanged")
        << int(Label3D::Link::WebAddress) << QStringLiteral("https://www.editions.example")
        << QStringLiteral("https://www.editions.example");
    QTest::newRow("e-mail address is opened with mailto")
        << int(Label3D::Link::EmailAddress) << QStringLiteral("auteur@editions.example")
        << QStringLiteral("mailto:auteur@editions.example");
    QTest::newRow("link without address opens nothing") << int(Label3D::Link::WebAddress) << QString() << QString();
    // An address alone is not enough: with the link style None a click opens nothing.
    QTest::newRow("plain label opens nothing")
        << int(Label3D::Link::None) << QStringLiteral("https://x.example") << QString();
}

void Label3DTest::linkSequence() {
    QFETCH(int, style);
    QFETCH(QString, address);
    QFETCH(QString, opened);
    // The hover look hangs on the style alone, so a link without an address still gets the
    // underline, the red and the hand. Opening something needs the address as well.
    const bool link = style != int(Label3D::Link::None);
    QWidget window;  // a child's cursor can be given back to its parent's
    // Declared after the window, the label is destroyed first and takes itself off its parent's
    // list of children. The other way round, the window would delete a child that the unique_ptr
    // still owns.
    auto label = makeLabel(QStringLiteral("Lien"));
    label->setParent(&window);
    label->setLink(Label3D::Link(style));
    label->setAddress(address);
    // Read before the pointer enters, as the colour that leaving has to bring back.
    const QColor ownColour = label->fontColor();

    QStringList events;
    // The cursor is noted while the address is being opened, because by the time the click returns
    // the label shows the hand again.
    QList<Qt::CursorShape> cursorWhileOpening;
    // What the label asks the desktop to open comes here instead of to a browser.
    const UrlRecorder desktop({"http", "https", "mailto"}, [&](const QUrl& target) {
        events << QStringLiteral("open ") + target.toString();
        cursorWhileOpening << label->cursor().shape();
    });
    connect(label.get(), &Label3D::entered, this, [&] { events << QStringLiteral("enter"); });
    connect(label.get(), &Label3D::left, this, [&] { events << QStringLiteral("exit"); });
    connect(label.get(), &Label3D::clicked, this, [&] { events << QStringLiteral("click"); });

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // sendEvent() delivers at once, so the effects can be checked on the next line without a shown
    // window or a real pointer.
    QCoreApplication::sendEvent(label.get(), &enter);
    QCOMPARE(label->font().underline(), link);
    QCOMPARE(label->fontColor(), link ? QColor(Qt::red) : ownColour);
    // This attribute tells whether the widget has a cursor of its own; when it is off, the
    // parent's cursor applies.
    QCOMPARE(label->testAttribute(Qt::WA_SetCursor), link);
    if (link)
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(label.get(), Qt::LeftButton, {}, QPoint(2, 2));
    if (!opened.isEmpty()) {
        // A list of exactly one entry also proves that one click opens the address once.
        QCOMPARE(cursorWhileOpening, QList<Qt::CursorShape>{Qt::BusyCursor});
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label.get(), &leave);
    QVERIFY(!label->font().underline());
    QCOMPARE(label->fontColor(), ownColour);
    QVERIFY(!label->testAttribute(Qt::WA_SetCursor));

    // The address is opened before clicked is sent, so a slot on that signal runs afterwards.
    // Where nothing is opened, the rest of the sequence stays the same.
    QStringList expected{QStringLiteral("enter")};
    if (!opened.isEmpty())
        expected << QStringLiteral("open ") + opened;
    expected << QStringLiteral("click") << QStringLiteral("exit");
    QCOMPARE(events, expected);
}

void Label3DTest::labelStyleChangeWaitsForTheNextEntry() {
    auto label = makeLabel(QStringLiteral("Lien"));
    const QFont before = label->font();
    label->setLink(Label3D::Link::WebAddress);
    // Turning a label into a link changes neither font nor cursor by itself; the enter event below
    // brings the underline.
    QCOMPARE(label->font(), before);
    QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(label.get(), &enter);
    QVERIFY(label->font().underline());
}

QTEST_MAIN(Label3DTest)
#include "tst_label3d.moc"
