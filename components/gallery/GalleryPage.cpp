/*
 * Builds a page of labels, dividers and buttons on a grid of cells, 4 across and 6 down, placing
 * each control by explicit coordinates instead of a layout. The constructor does all the work:
 * addLabel makes a label with a common look and a note under it, and the constructor then
 * overrides what that cell is to show. Controls and notes are children of the page, which deletes
 * them. Nothing reacts to input here, so a look that depends on the pointer has to be set by hand.
 */
#include "components/gallery/GalleryPage.h"

#include <utility>

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "components/DividerLine.h"
#include "components/HoverButton.h"
#include "components/Label3D.h"
#include "config/QuintolaneVersion.h"

namespace {

// Positions are worked out from this cell size: column 2, row 1 starts at (380, 90). Many control
// sizes are plain numbers that fit inside it, such as the 170-pixel elided labels, so a narrower
// column would make neighbours overlap.
constexpr int ColumnWidth = 190;
constexpr int RowHeight = 90;

// Puts the note in the bottom strip of its cell, 16 pixels above the cell's lower edge and 14
// high. For column 2, row 1 that is x 386, y 164, width 178, so a control has to end above y 164
// to stay clear of it.
void addNote(QWidget* page, const QString& text, int column, int row) {
    auto* note = new QLabel(text, page);
    note->setObjectName(QStringLiteral("note"));
    QFont small = note->font();
    small.setPixelSize(10);
    note->setFont(small);
    note->setGeometry(column * ColumnWidth + 6, row * RowHeight + RowHeight - 16, ColumnWidth - 12, 14);
}

// The caption, the bold 21-pixel font and the position are only starting values, which callers may
// replace afterwards. An empty note still creates a note label, but one that shows nothing; this
// lets a second label share a cell without writing over the first one's note.
Label3D* addLabel(QWidget* page, const QString& note, int column, int row) {
    auto* label = new Label3D(page);
    label->setObjectName(QStringLiteral("label"));
    QFont bold = label->font();
    bold.setPixelSize(21);
    bold.setBold(true);
    label->setFont(bold);
    label->setCaption(QStringLiteral("Quintolane"));
    label->move(column * ColumnWidth + 10, row * RowHeight + 8);
    addNote(page, note, column, row);
    return label;
}

QPixmap checkMarks() {
    // A normal and a greyed check mark side by side, drawn here.
    QPixmap sheet(36, 18);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0, 150, 0), QColor(150, 150, 150)};
    // Each mark is drawn in its own 18-pixel square: the second starts at x 18, so its points are
    // (21, 9), (25, 14) and (33, 4).
    for (int i = 0; i < 2; ++i) {
        QPen pen(colours[i], 3);
        painter.setPen(pen);
        const int x = i * 18;
        painter.drawPolyline(QPolygon({QPoint(x + 3, 9), QPoint(x + 7, 14), QPoint(x + 15, 4)}));
    }
    return sheet;
}

}  // namespace

GalleryPage::GalleryPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GalleryPage"));
    // Makes the page paint its palette's Window colour, which is fixed just below so that the
    // backdrop does not follow the desktop's colours.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
    setPalette(colours);
    // 760 by 540 pixels. A caller that renders the page takes its picture size from here, so a
    // further row of cells needs a larger factor.
    resize(4 * ColumnWidth, 6 * RowHeight);

    // Row 0 and 1: the text styles, as the about window's title uses Style::Shadow.
    const std::pair<Label3D::Style, const char*> styles[] = {
        {Label3D::Style::None, "Style::None"},         {Label3D::Style::Raised, "Style::Raised"},
        {Label3D::Style::Embossed, "Style::Embossed"}, {Label3D::Style::Recessed, "Style::Recessed"},
        {Label3D::Style::Engraved, "Style::Engraved"}, {Label3D::Style::Shadow, "Style::Shadow, shadowOffset 2"},
    };
    // Counts cells from left to right, then down: the sixth style, index 5, lands in column 1 of
    // row 1. That leaves columns 2 and 3 of the row for the two labels placed by hand after the
    // loop; a seventh style would cover the first of them.
    int index = 0;
    for (const auto& [style, name] : styles) {
        Label3D* label = addLabel(this, QString::fromLatin1(name), index % 4, index / 4);
        label->setTextStyle(style);
        label->setShadowOffset(2);
        label->setFontColor(QColor(0x80, 0x00, 0x80));
        ++index;
    }
    // No text style is set here, so the label shows the one it is constructed with, and the note
    // relies on that being Raised.
    Label3D* disabled = addLabel(this, QStringLiteral("Style::Raised, disabled"), 2, 1);
    disabled->setFontColor(QColor(0x80, 0x00, 0x80));
    disabled->setEnabled(false);
    Label3D* opaque = addLabel(this, QStringLiteral("Transparent off, white"), 3, 1);
    opaque->setTextStyle(Label3D::Style::Shadow);
    opaque->setShadowOffset(2);
    opaque->setTransparent(false);
    opaque->setBackgroundColor(Qt::white);
    opaque->setFontColor(QColor(0x80, 0x00, 0x80));

    // Row 2: frames and ellipses on fixed-size labels.
    const std::pair<Label3D::BorderShape, const char*> frames[] = {
        {Label3D::BorderShape::Outline, "BorderShape::Outline"},
        {Label3D::BorderShape::Recessed, "BorderShape::Recessed"},
        {Label3D::BorderShape::Raised, "BorderShape::Raised"}};
    index = 0;
    for (const auto& [type, name] : frames) {
        Label3D* label = addLabel(this, QString::fromLatin1(name), index, 2);
        // The box is given a size of its own, independent of the caption, so that the centring set
        // below has spare room to show in.
        label->setAutoSize(false);
        label->resize(160, 40);
        label->setBorder(true);
        label->setBorderShape(type);
        label->setAlignment(Label3D::Alignment::Center);
        label->setTextLayout(Label3D::TextLayout::Center);
        ++index;
    }
    Label3D* path = addLabel(this, QStringLiteral("Elision::Path / Elision::End"), 3, 2);
    path->setTextStyle(Label3D::Style::None);
    QFont plain = path->font();
    plain.setPixelSize(12);
    plain.setBold(false);
    path->setFont(plain);
    path->setElision(Label3D::Elision::Path);
    path->resize(170, 18);
    path->setCaption(QStringLiteral("C:\\Documents\\Généalogie\\Familles\\arbre.ged"));
    // Shares the cell of the path label, hence the empty note. The path label covers y 188 to 206
    // and this one is moved down to y 212, which keeps both above the note at y 254.
    Label3D* end = addLabel(this, QString(), 3, 2);
    end->setTextStyle(Label3D::Style::None);
    end->setFont(plain);
    end->setElision(Label3D::Elision::End);
    end->resize(170, 18);
    end->move(end->x(), end->y() + 24);
    end->setCaption(QStringLiteral("Une légende bien trop longue pour sa place"));

    // Row 3 and 4: rotation, with the control's own box shown by a frame.
    const int angles[] = {45, 90, 180, 270};
    index = 0;
    for (const int angle : angles) {
        Label3D* label = addLabel(this, QStringLiteral("rotation %1").arg(angle), index, 3);
        // Only the pixel size changes; the copy keeps the bold weight that addLabel set.
        QFont small = label->font();
        small.setPixelSize(16);
        label->setFont(small);
        label->setCaption(QStringLiteral("Rotation"));
        label->setRotation(angle);
        label->setBorder(true);
        label->setBorderPenStyle(Qt::DotLine);
        label->setBorderColor(Qt::blue);
        ++index;
    }

    // Row 5: link labels (one in its hover look), dividers and the button.
    Label3D* web = addLabel(this, QStringLiteral("Link::WebAddress"), 0, 4);
    QFont link = web->font();
    link.setPixelSize(14);
    link.setBold(false);
    web->setFont(link);
    web->setTextStyle(Label3D::Style::None);
    web->setCaption(QStringLiteral("www.editions.example"));
    web->setFontColor(QColor(0x00, 0x00, 0x80));
    web->setLink(Label3D::Link::WebAddress);
    Label3D* hovered = addLabel(this, QStringLiteral("Link::EmailAddress, hovered"), 1, 4);
    hovered->setFont(link);
    hovered->setTextStyle(Label3D::Style::None);
    hovered->setCaption(QStringLiteral("auteur@editions.example"));
    hovered->setFontColor(QColor(0x00, 0x00, 0x80));
    hovered->setLink(Label3D::Link::EmailAddress);
    // The page can be rendered without being shown, when no pointer ever enters the label, so the
    // underline and the red are applied directly.
    QFont underlined = link;
    underlined.setUnderline(true);
    hovered->setFont(underlined);
    hovered->setFontColor(Qt::red);

    // The five dividers are stacked 14 pixels apart in one cell, the last at y 422, just above the
    // cell's note strip at y 434. Their names stand to the right of them, since there is no room
    // for a note under each.
    const std::pair<DividerLine::Shape, const char*> rails[] = {
        {DividerLine::Shape::Single, "Shape::Single"},
        {DividerLine::Shape::Sunken, "Shape::Sunken"},
        {DividerLine::Shape::SunkenWithGap, "Shape::SunkenWithGap"},
        {DividerLine::Shape::Raised, "Shape::Raised"},
        {DividerLine::Shape::RaisedWithGap, "Shape::RaisedWithGap"}};
    index = 0;
    for (const auto& [rail, name] : rails) {
        auto* line = new DividerLine(this);
        line->setObjectName(QStringLiteral("line"));
        line->setShape(rail);
        line->setGeometry(2 * ColumnWidth + 10, 4 * RowHeight + 6 + index * 14, 150, 6);
        auto* note = new QLabel(QString::fromLatin1(name), this);
        note->setObjectName(QStringLiteral("note"));
        QFont small = note->font();
        small.setPixelSize(10);
        note->setFont(small);
        note->move(2 * ColumnWidth + 165, 4 * RowHeight + 2 + index * 14);
        ++index;
    }
    // Keeps the shape it is constructed with, which the note added further down names as Sunken.
    auto* vertical = new DividerLine(this);
    vertical->setObjectName(QStringLiteral("vertical"));
    vertical->setOrientation(Qt::Vertical);
    vertical->setGeometry(3 * ColumnWidth + 60, 4 * RowHeight + 6, 10, 70);

    auto* ok = new HoverButton(this);
    ok->setText(QStringLiteral("OK"));
    ok->setGlyph(checkMarks());
    // The sheet from checkMarks holds two images, the normal and the greyed one, and this count
    // has to agree with it.
    ok->setGlyphCount(2);
    ok->setGeometry(2 * ColumnWidth + 10, 5 * RowHeight + 8, 90, 30);
    auto* off = new HoverButton(this);
    off->setObjectName(QStringLiteral("disabled"));
    off->setText(QStringLiteral("OK"));
    off->setGlyph(checkMarks());
    off->setGlyphCount(2);
    off->setEnabled(false);
    addNote(this, QStringLiteral("HoverButton"), 2, 5);
    addNote(this, QStringLiteral("HoverButton, disabled"), 3, 5);
    addNote(this, QStringLiteral("Qt::Vertical, Shape::Sunken"), 3, 4);
    off->setGeometry(3 * ColumnWidth + 10, 5 * RowHeight + 8, 90, 30);

    // Row 6: the about window's title pair at its own sizes.
    Label3D* title = addLabel(this, QStringLiteral("title: 154 x 30, 85 x 30"), 0, 5);
    title->setTextStyle(Label3D::Style::Shadow);
    title->setShadowOffset(2);
    title->setAutoSize(false);
    title->setGeometry(title->x(), title->y(), 154, 30);
    QFont tahoma = title->font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    title->setFont(tahoma);
    title->setFontColor(QColor(0x80, 0x00, 0x80));
    // Sits beside the title in the same cell, from x 170 to 255. That runs past the first column's
    // edge at x 190, so column 1 of this row has to stay empty.
    Label3D* version = addLabel(this, QString(), 0, 5);
    version->setTextStyle(Label3D::Style::Shadow);
    version->setShadowOffset(2);
    version->setAutoSize(false);
    version->setFont(tahoma);
    // The two literals are joined at compile time, so QUINTOLANE_VERSION has to be a string
    // literal and not a variable.
    version->setCaption(QStringLiteral("v " QUINTOLANE_VERSION));
    version->setGeometry(title->x() + 160, title->y(), 85, 30);
    version->setFontColor(QColor(0x80, 0x00, 0x80));
}
