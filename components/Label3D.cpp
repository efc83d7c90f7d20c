/*
 * Draws a caption with an optional background, frame, 3-D copies, rotation and shortening, and
 * makes it a clickable link when asked. Setters store a value, then have the label remeasured or
 * redrawn where that value requires it; remeasuring runs through adjustBounds(), which acts only
 * while automatic sizing is on. The same text flags serve measuring and drawing, so that upright
 * text fits the size computed for it, while rotated text goes through placeRotatedText() in both
 * cases. Pointer events put the link look on and off and lead to click(), which opens the address
 * before it emits clicked().
 */
#include "components/Label3D.h"

#include <utility>

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QUrl>

#include "components/Label3DGeometry.h"
#include "components/TextElision.h"

namespace {

void openAddress(const QString& target) {
    // Like the shell: a bare "www..." becomes a web address, a path becomes a file.
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

const QRegularExpression& lineBreaks() {
    // The pair \r\n comes first so that it counts as one break; with \r tried first, "a\r\nb"
    // would split into three lines, the middle one empty.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return breaks;
}

}  // namespace

Label3D::Label3D(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Label3D"));
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    setFont(arial);
    // Comes after setFont(), whose font change runs changeEvent() and would fit the still empty
    // label to a single space. The size set here lasts until something has the label measured
    // again.
    resize(65, 17);
}

QString Label3D::caption() const {
    return m_caption;
}

void Label3D::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    update();
}

QColor Label3D::backgroundColor() const {
    // Looked up at each call while no colour is stored, so a later palette change shows through.
    return m_backgroundColor.isValid() ? m_backgroundColor : palette().color(QPalette::Window);
}

void Label3D::setBackgroundColor(const QColor& color) {
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    update();
}

bool Label3D::transparent() const {
    return m_transparent;
}

void Label3D::setTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

bool Label3D::autoSize() const {
    return m_autoSize;
}

void Label3D::setAutoSize(bool autoSize) {
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    // Switching on fits the label at once; switching off leaves it at its present size.
    adjustBounds();
}

QColor Label3D::borderColor() const {
    return m_borderColor;
}

// The frame's settings redraw at once rather than at the next paint cycle.
void Label3D::setBorderColor(const QColor& color) {
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    repaint();
}

Qt::PenStyle Label3D::borderPenStyle() const {
    return m_borderPenStyle;
}

void Label3D::setBorderPenStyle(Qt::PenStyle style) {
    if (style == m_borderPenStyle)
        return;
    m_borderPenStyle = style;
    repaint();
}

int Label3D::borderWidth() const {
    return m_borderWidth;
}

void Label3D::setBorderWidth(int width) {
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    repaint();
}

bool Label3D::border() const {
    return m_border;
}

void Label3D::setBorder(bool border) {
    if (border == m_border)
        return;
    m_border = border;
    repaint();
}

Label3D::BorderShape Label3D::borderShape() const {
    return m_borderShape;
}

void Label3D::setBorderShape(BorderShape type) {
    if (type == m_borderShape)
        return;
    m_borderShape = type;
    repaint();
}

int Label3D::rotation() const {
    return m_rotation;
}

void Label3D::setRotation(int degrees) {
    // Compared before normalising: 370 over 10 stores 10 again and still repaints.
    if (degrees == m_rotation)
        return;
    // 450 is stored as 90 and -90 as 270. 360 stays 360 and still counts as rotated wherever
    // m_rotation is compared with 0.
    m_rotation = normalizeRotation(degrees);
    adjustBounds();
    update();
}

Label3D::Style Label3D::textStyle() const {
    return m_textStyle;
}

void Label3D::setTextStyle(Style style) {
    if (style == m_textStyle)
        return;
    m_textStyle = style;
    update();
}

Label3D::Link Label3D::link() const {
    return m_link;
}

void Label3D::setLink(Link style) {
    // No repaint: the link look only appears from the next time the pointer enters.
    m_link = style;
}

QString Label3D::address() const {
    return m_address;
}

void Label3D::setAddress(const QString& address) {
    // Read only when a click opens it, so neither the size nor the picture changes.
    m_address = address;
}

Label3D::Elision Label3D::elision() const {
    return m_elision;
}

// Choosing a way to shorten has a lasting side effect: the size becomes fixed, and going back to
// None does not switch automatic sizing on again.
void Label3D::setElision(Elision style) {
    if (style == m_elision)
        return;
    // Text can only be shortened in a label that does not grow to fit it.
    if (style != Elision::None)
        setAutoSize(false);
    m_elision = style;
    update();
}

int Label3D::shadowOffset() const {
    return m_shadowOffset;
}

void Label3D::setShadowOffset(int offset) {
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    repaint();
}

Label3D::Alignment Label3D::alignment() const {
    return m_alignment;
}

void Label3D::setAlignment(Alignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

Label3D::TextLayout Label3D::textLayout() const {
    return m_textLayout;
}

void Label3D::setTextLayout(TextLayout layout) {
    if (layout == m_textLayout)
        return;
    m_textLayout = layout;
    // Center and Bottom force a single line, so a caption with line breaks changes its height when
    // the layout moves to or from Top.
    adjustBounds();
    update();
}

bool Label3D::wordWrap() const {
    return m_wordWrap;
}

void Label3D::setWordWrap(bool wordWrap) {
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    adjustBounds();
    update();
}

bool Label3D::showsMnemonic() const {
    return m_showsMnemonic;
}

void Label3D::setShowsMnemonic(bool show) {
    if (show == m_showsMnemonic)
        return;
    m_showsMnemonic = show;
    adjustBounds();
    update();
}

QColor Label3D::fontColor() const {
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void Label3D::setFontColor(const QColor& color) {
    // Both groups must match before the call can be skipped, since fontColor() looks at the active
    // one alone.
    if (color == fontColor() && palette().color(QPalette::Inactive, QPalette::WindowText) == color)
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::WindowText, color);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, color);
    // The disabled group goes back unchanged. The palette change itself brings about the redraw,
    // so no update() is needed.
    setPalette(colours);
}

QSize Label3D::sizeHint() const {
    // A label of fixed size keeps the size it was given.
    return m_autoSize ? measuredSize() : size();
}

bool Label3D::isLink() const {
    return m_link == Link::WebAddress || m_link == Link::EmailAddress;
}

int Label3D::textFlags() const {
    int flags = Qt::TextExpandTabs;
    switch (m_alignment) {
        case Alignment::Left:
            flags |= Qt::AlignLeft;
            break;
        case Alignment::Right:
            flags |= Qt::AlignRight;
            break;
        case Alignment::Center:
            flags |= Qt::AlignHCenter;
            break;
    }
    if (m_showsMnemonic)
        flags |= Qt::TextShowMnemonic;
    // Only upright text follows the layout; a vertically placed caption is always one line.
    switch (m_rotation == 0 ? m_textLayout : TextLayout::Top) {
        case TextLayout::Top:
            flags |= Qt::AlignTop;
            break;
        case TextLayout::Center:
            flags |= Qt::AlignVCenter | Qt::TextSingleLine;
            break;
        case TextLayout::Bottom:
            flags |= Qt::AlignBottom | Qt::TextSingleLine;
            break;
    }
    // A single line wins over wrapping, so wordWrap has no effect on upright text with the Center
    // or Bottom layout.
    if (m_wordWrap && !(flags & Qt::TextSingleLine))
        flags |= Qt::TextWordWrap;
    return flags;
}

QSize Label3D::measuredSize() const {
    QString text = m_caption;
    // An empty caption (or a lone accelerator mark) still measures one line high.
    if (text.isEmpty() || (m_showsMnemonic && text == QStringLiteral("&")))
        text += QLatin1Char(' ');
    const QFontMetrics metrics(font());
    // Rotated text needs the box around the turned run: 100 by 20 at 90 degrees measures 20 by
    // 100.
    if (m_rotation != 0) {
        const RotatedPlacement placement =
            placeRotatedText(metrics.horizontalAdvance(text), metrics.height(), m_rotation);
        return {placement.boxWidth, placement.boxHeight};
    }
    const int flags = textFlags();
    // The present width is the wrapping limit, while the zero height is no limit: the text decides
    // how tall the label becomes. Vertical alignment is taken out because it would place the text
    // relative to that empty height.
    if (flags & Qt::TextWordWrap)
        return metrics.boundingRect(QRect(0, 0, width(), 0), flags & ~Qt::AlignVertical_Mask, text).size();
    return metrics.size(flags, text);
}

void Label3D::adjustBounds() {
    if (!m_autoSize)
        return;
    const QSize measured = measuredSize();
    QRect bounds = geometry();
    // A right-justified label grows and shrinks to the left, keeping its right edge in place.
    if (m_alignment == Alignment::Right && m_rotation == 0)
        bounds.moveLeft(bounds.left() + bounds.width() - measured.width());
    // The shift above needs the old width, so the new size goes in last. From left 100 and width
    // 65, a measured width of 40 gives left 125, and 125 + 40 is 165 as before.
    bounds.setSize(measured);
    setGeometry(bounds);
    // The size hint has changed as well, and this is how a surrounding layout learns of it.
    updateGeometry();
}

void Label3D::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), backgroundColor());
    if (m_border && m_borderWidth > 0)
        drawFrame(painter);
    // The frame does not shrink the text's room: the caption is drawn over it.
    drawCaption(painter);
}

void Label3D::drawFrame(QPainter& painter) const {
    QPen pen(m_borderColor);
    pen.setWidth(m_borderWidth);
    pen.setStyle(m_borderPenStyle);
    painter.setBrush(Qt::NoBrush);
    if (m_borderShape == BorderShape::Outline) {
        painter.setPen(pen);
        // Qt draws an outline one pixel beyond the given width and height, so with a pen of 1 the
        // reduced size puts the far sides on the label's last column and row.
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
        return;
    }
    // Fixed grey and white, like the divider, whatever the desktop colour scheme.
    const QColor grey(0x80, 0x80, 0x80);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor& first = m_borderShape == BorderShape::Recessed ? grey : white;
    const QColor& second = m_borderShape == BorderShape::Recessed ? white : grey;
    // Bevel lines include both their ends, hence the coordinates of the last pixels: a label of 65
    // by 17 passes 64 and 16. The pen's width and style still apply here; borderColor does not.
    for (const BevelLine& bevel : bevelLines(0, 0, width() - 1, height() - 1)) {
        pen.setColor(bevel.firstColour ? first : second);
        painter.setPen(pen);
        painter.drawLine(bevel.line);
    }
}

void Label3D::drawCaption(QPainter& painter) const {
    const QRect room = rect();
    // The copies go first so that the main text lies over them.
    for (const EffectCopy& copy : effectCopies(m_textStyle, m_shadowOffset)) {
        // The copies keep the active colours even on a disabled label.
        const auto role = copy.colour == EffectColour::Shadow ? QPalette::Dark : QPalette::Light;
        // Shifting moves the rectangle without resizing it, so a copy wraps and is shortened just
        // as the main text is.
        drawText(painter, room.translated(copy.dx, copy.dy), palette().color(QPalette::Active, role));
    }
    const QColor main = isEnabled() ? fontColor() : palette().color(QPalette::Disabled, QPalette::WindowText);
    drawText(painter, room, main);
}

void Label3D::drawText(QPainter& painter, const QRect& rect, const QColor& colour) const {
    if (m_rotation != 0) {
        drawRotatedText(painter, rect, colour);
        return;
    }
    const int flags = textFlags();
    painter.setFont(font());
    painter.setPen(colour);
    painter.drawText(rect, flags, shortenedCaption(rect, flags));
}

void Label3D::drawRotatedText(QPainter& painter, const QRect& rect, const QColor& colour) const {
    // One unbroken run from the start point: no wrapping, no ellipsis, tabs and "&" as they are.
    const QFontMetrics metrics(font());
    const RotatedPlacement placement =
        placeRotatedText(metrics.horizontalAdvance(m_caption), metrics.height(), m_rotation);
    QPoint start = rect.topLeft() + QPoint(placement.dx, placement.dy);
    // An auto-sized label is already fitted to the box, which leaves nothing to align. In a fixed
    // label 100 wide, a box 40 wide starts 30 further right when centred.
    if (!m_autoSize)
        start.rx() += rotatedAlignmentShift(m_alignment, width(), placement.boxWidth);
    // Without saving and restoring, the move and turn made for one copy would carry over to the
    // next drawing of the caption.
    painter.save();
    painter.setFont(font());
    painter.setPen(colour);
    // Moving comes before turning, so that start is counted in the label's own coordinates and the
    // text turns about that point.
    painter.translate(start);
    painter.rotate(-m_rotation);  // the painter turns clockwise, the rotation counter-clockwise
    // This form of drawText() takes a point on the baseline, while start marks the top of the
    // character cell; the ascent bridges the two.
    painter.drawText(QPoint(0, metrics.ascent()), m_caption);
    painter.restore();
}

// With a shortening style set, the flags choose one of three routes: a single line, separate lines
// each shortened alone, or wrapped lines of which only the last is shortened. The caller draws the
// result with the same flags.
QString Label3D::shortenedCaption(const QRect& rect, int flags) const {
    if (m_elision == Elision::None)
        return m_caption;
    const QFontMetrics metrics(font());
    const int lineFlags = flags & (Qt::TextShowMnemonic | Qt::TextExpandTabs);
    const auto shorten = [&](const QString& line) {
        return m_elision == Elision::End ? elideEnd(line, metrics, rect.width(), lineFlags)
                                         : elidePath(line, metrics, rect.width(), lineFlags);
    };
    // Works on a copy, because replace() changes its string in place and m_caption has to keep its
    // line breaks.
    if (flags & Qt::TextSingleLine)
        return shorten(QString(m_caption).replace(lineBreaks(), QStringLiteral(" ")));
    if (!(flags & Qt::TextWordWrap)) {
        QStringList lines = m_caption.split(lineBreaks());
        for (QString& line : lines)
            line = shorten(line);
        return lines.join(QLatin1Char('\n'));
    }
    // Wrapped text: the lines that fit are kept, and the last of them takes the rest, shortened.
    QString text = m_caption;
    // QTextLayout starts a new line at a line separator. The positions it reports refer to this
    // converted text, where \r\n has become one character, so the slices below are cut from text
    // and not from m_caption.
    text.replace(lineBreaks(), QString(QChar::LineSeparator));
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList kept;
    qsizetype restStart = -1;
    layout.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        const qreal bottom = top + metrics.lineSpacing();
        // The first line is kept even in a label too low for it. With a line spacing of 16 and a
        // height of 40, lines end at 16, 32 and 48, so the third one begins the rest.
        if (!kept.isEmpty() && bottom > rect.height()) {
            restStart = line.textStart();
            break;
        }
        kept << text.mid(line.textStart(), line.textLength());
        top = bottom;
    }
    layout.endLayout();
    // Everything fitted, so the caption goes back untouched and drawText() does the wrapping.
    if (restStart < 0 || kept.isEmpty())
        return m_caption;
    // In the example with three lines, the second one takes on the third and whatever follows it,
    // and is then cut to the width.
    QString last = kept.takeLast() + text.mid(restStart);
    last.replace(QChar::LineSeparator, QLatin1Char(' '));
    // A kept line may still hold its separator, which together with the newline added by join()
    // would make an extra empty line.
    for (QString& line : kept)
        line.remove(QChar::LineSeparator);
    kept << shorten(last);
    return kept.join(QLatin1Char('\n'));
}

// The link look changes the font too, so entering and leaving a link pass through here and have
// the label measured again.
void Label3D::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        adjustBounds();
        update();
    }
}

// This cannot go round endlessly: adjustBounds() resizes and so leads back here, but the measure
// of rotated text does not depend on the present size, so the second pass has nothing left to
// change.
void Label3D::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rotated text decides the size of an auto-sized label, whoever resized it.
    if (m_autoSize && m_rotation != 0 && size() != measuredSize())
        adjustBounds();
}

// The base first, then the link look, then the signal. A cursor set here shows at once; the new
// font and colour show with the next picture.
void Label3D::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (isLink()) {
        // Taken before the hover colour replaces it, since leaveEvent() restores the colour from
        // here.
        m_savedFontColor = fontColor();
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        setCursor(Qt::PointingHandCursor);
        setFontColor(m_hoverColor);
    }
    Q_EMIT entered();
}

// Follows the order of enterEvent(), so a slot connected to left() already finds the resting
// colour and cursor.
void Label3D::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (isLink()) {
        unsetCursor();
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
        setFontColor(m_savedFontColor);
    }
    Q_EMIT left();
}

void Label3D::mousePressEvent(QMouseEvent* event) {
    // Another button pressed in between clears the flag: left down, right down, left up is no
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void Label3D::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the label cancels the click. The outcome is worked out before the flag is
    // reset on the next line.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    // Comes last, so nothing in this method touches the label after the slots of clicked() have
    // run.
    if (clicked)
        click();
}

// A plain label, or a link with an empty address, goes straight to the signal.
void Label3D::click() {
    if (isLink() && !m_address.isEmpty()) {
        // Opening never reports a failure; the click is still passed on below. The busy cursor
        // shows at once, while the desktop is asked to open the address.
        try {
            setCursor(Qt::BusyCursor);
            openAddress(m_link == Link::EmailAddress ? QStringLiteral("mailto:") + m_address : m_address);
            setCursor(Qt::PointingHandCursor);
        } catch (...) {
        }
    }
    Q_EMIT clicked();
}
