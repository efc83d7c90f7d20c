/*
 * Shows a fixed-size about window with the program's title and emblem, two clickable labels, and
 * figures on memory, processors and a volume. The constructor places every control at pixel
 * positions, without layouts, then installs the window as event filter on itself and all its
 * children, and fills in the figures last. The figures are handed in by the caller; nothing here
 * measures the system. The filter handles Escape for the whole window and gives the two link
 * labels their hover look and click, since a plain QLabel has no clicked signal.
 */
#include "windows/AboutDialog.h"

#include <algorithm>

#include <QApplication>
#include <QColor>
#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QUrl>

#include "components/DividerLine.h"
#include "components/HoverButton.h"
#include "components/Label3D.h"
#include "windows/AboutFigureTexts.h"
#include "windows/BevelPanel.h"
#include "windows/InfoSettings.h"
#include "windows/InfoStyle.h"
#include "windows/OkButton.h"
#include "windows/SystemFigures.h"

namespace {

const QColor navy(0, 0, 128);
const QColor silver(192, 192, 192);
const QColor purple(128, 0, 128);
const QColor red(255, 0, 0);

// Fonts at the character heights the window was laid out with: 8 pt is 11 px, 10 pt 13 px,
// 16 pt 21 px.
constexpr int small = 11;
// A point is 1/72 inch, so at 96 pixels per inch 10 pt is 13.3 pixels, rounded to 13.
constexpr int medium = 13;
constexpr int large = 21;

// A label that sizes itself to its text, on the panel's white.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& colour,
                  int left, int top) {
    // The parent owns the label and deletes it, so callers may keep or drop the pointer freely.
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Plain text keeps a value that happens to contain angle brackets or ampersands from being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    // Must come after the text and font are set, since the size is computed from both. makeValue
    // and centreAcross rely on the resulting width.
    label->adjustSize();
    return label;
}

// Unlike makeLabel, a title keeps the rectangle it is given, and auto size is switched off for
// that. The caption is set last, once font, colours and style are in place.
Label3D* makeTitle(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* title = new Label3D(parent);
    title->setObjectName(QLatin1String(name));
    title->setGeometry(geometry);
    title->setAutoSize(false);
    title->setFont(boldTitleFont(large));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, purple);
    title->setPalette(palette);
    title->setBackgroundColor(Qt::white);
    title->setTransparent(true);
    title->setTextStyle(Label3D::Style::Shadow);
    title->setShadowOffset(2);
    title->setBorder(false);
    title->setBorderColor(red);
    title->setBorderPenStyle(Qt::SolidLine);
    title->setBorderShape(Label3D::BorderShape::Outline);
    title->setRotation(0);
    title->setLink(Label3D::Link::None);
    title->setElision(Label3D::Elision::None);
    title->setCaption(caption);
    return title;
}

DividerLine* makeRule(QWidget* parent, const char* name, int top, DividerLine::Shape shape) {
    auto* rule = new DividerLine(parent);
    rule->setObjectName(QLatin1String(name));
    // From 3, a width of 355 ends at 358, which leaves 4 pixels free on the right of the 362 pixel
    // panel.
    rule->setGeometry(3, top, 355, 1);
    rule->setShape(shape);
    return rule;
}

QLabel* makeLink(QWidget* parent, const char* name, const QString& text, const QString& tip, int left, int top) {
    QLabel* link = makeLabel(parent, name, text, sansSerifFont(small), navy, left, top);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(QLatin1Char(' ') + tip + QLatin1Char(' '));
    // Without tracking, Qt sends move events only while a button is held, and eventFilter would
    // never see the pointer merely pass over the link.
    link->setMouseTracking(true);
    return link;
}

// A figure beside its caption: at its column, or just after a caption that came out wider in
// the substitute face.
QLabel* makeValue(QWidget* parent, const char* name, const QLabel* caption, int left) {
    // Example: a caption at 24 that comes out 220 wide ends at 244, so its figure starts at 247
    // instead of column 237. The caption must already have its final text and size.
    const int column = std::max(left, caption->x() + caption->width() + 3);
    // The "0" only holds the place until showFigures sets the real text; the figure then grows to
    // the right from this column.
    return makeLabel(parent, name, QStringLiteral("0"), monospacedFont(small), navy, column, caption->y());
}

// Uses the label's present width, so it has to be called again if the text changes later. A label
// of 200 on the 362 pixel panel goes to 81.
void centreAcross(const QWidget* panel, QLabel* label) {
    label->move((panel->width() - label->width()) / 2, label->y());
}

// The volume's heading, "Unité " and its name, centred where the layout centred "Unité C:\" (81
// pixels from 132); a name too long for the panel loses its middle.
void showVolumeHeading(QLabel* heading, const QString& volumeName) {
    // Whole-number division makes this 132 + 40 = 172.
    constexpr int kDesignCentre = 132 + 81 / 2;
    const QWidget* panel = heading->parentWidget();
    const int room = panel->width() - 6;
    // The text is shortened before the label is sized, so the heading stays within the panel less
    // 3 pixels on each side.
    heading->setText(heading->fontMetrics().elidedText(QStringLiteral("Unité ") + volumeName, Qt::ElideMiddle, room));
    heading->adjustSize();
    // A heading of 81 pixels lands on 172 - 40 = 132, its design position. One of 340 would start
    // at 2 and is held at 3. The upper limit keeps the right end 3 pixels inside the panel.
    const int left = std::clamp(kDesignCentre - heading->width() / 2, 3, panel->width() - 3 - heading->width());
    heading->move(left, heading->y());
}

// No layout manages these labels, so without the resize a longer text would be cut at the old
// width.
void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// Works on copies of the font and palette and changes only style and text colour, so the label
// keeps its face and size. The other styles are cleared each time, so the result does not depend
// on the look before.
void setLook(QLabel* label, bool underlined, const QColor& colour) {
    QFont font = label->font();
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(underlined);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The two looks of a link label: plain (navy, no style) and hovered (blue, underlined alone).
void showPlainLinkLook(QLabel* label) {
    // The same navy that makeLink starts with, so leaving a link brings back its first look.
    setLook(label, false, QColor(0, 0, 128));
}

void showHoveredLinkLook(QLabel* label) {
    setLook(label, true, QColor(0, 0, 255));
}

// A small family tree (two parents joined above a child) on a purple tile, 32 x 32.
QPixmap drawnLogo() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the corners outside the rounded tile have to be
    // cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(QColor(80, 0, 80), 1.0));
    painter.setBrush(QColor(128, 0, 128));
    // The half pixel offset centres the 1 pixel outline on whole pixels, from 0 to 32, so it is
    // neither blurred nor cut off at the edge.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    // Branches first, so the persons sit on top of them.
    painter.setPen(QPen(QColor(255, 230, 120), 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(9, 10), QPointF(23, 10));
    // Starts at 16, midway between the parents at 9 and 23, and ends at 22, inside the child's
    // circle, which spans 18 to 28 and covers the line's end.
    painter.drawLine(QPointF(16, 10), QPointF(16, 22));

    painter.setPen(QPen(QColor(60, 0, 60), 1.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(9, 10), 4.5, 4.5);
    painter.drawEllipse(QPointF(23, 10), 4.5, 4.5);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPointF(16, 23), 5, 5);

    // The painter is ended before the image is read, so that no drawing is still pending on it.
    painter.end();
    return QPixmap::fromImage(image);
}

// The program's emblem at 32 x 32: the application's own window icon when it has one set,
// otherwise the drawn family tree.
QPixmap programLogo() {
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        return drawnLogo();
    }
    // An icon with only smaller images gives a smaller pixmap, not an enlarged one; the logo label
    // then shows it at its top left.
    return icon.pixmap(QSize(32, 32));
}

// Counts on release, not on press. The widget pressed also gets the release when the pointer has
// left it, so the position test lets the user cancel by dragging away before letting go.
bool isClick(const QEvent* event, const QWidget* widget) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    // The cast is valid only because the event type was checked above.
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner, const SystemFigures& figures) : QDialog(owner) {
    setObjectName(QStringLiteral("Abou"));
    setWindowTitle(QString());
    // CustomizeWindowHint turns off the default title bar hints, so what is wanted must be listed
    // in full; the maximise button is left out, as the size is fixed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(387, 434);
    setFont(sansSerifFont(small));

    m_panel = new BevelPanel(this);
    m_panel->setObjectName(QStringLiteral("PnlBack"));
    m_panel->setGeometry(13, 12, 362, 365);
    m_panel->setColor(Qt::white);

    m_okButton = makeOkButton(this, QRect(150, 392, 89, 25), QStringLiteral("OK"));

    QWidget* panel = m_panel;
    m_date = makeLabel(panel, "Label6", QStringLiteral("Juillet 2025"), sansSerifFont(small), silver, 9, 7);
    m_title = makeTitle(panel, "Label3D1", QStringLiteral("Quintolane"), QRect(40, 23, 154, 30));
    m_logo = new QLabel(panel);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setGeometry(203, 20, 33, 33);
    m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_logo->setPixmap(programLogo());
    m_version = makeTitle(panel, "Label3D2", QStringLiteral("v ") + info::version(), QRect(247, 23, 85, 30));

    m_siteLink = makeLink(panel, "lblSite", info::publisherUrl(), info::publisherUrl(), 123, 67);
    m_authorLink = makeLink(panel, "lblEcrireAuteur", QStringLiteral("Pour tout renseignement : écrire à l'auteur"),
                            info::authorEmail(), 83, 89);
    // These lines were drawn centred; the address and the substitute face change their widths.
    centreAcross(panel, m_siteLink);
    centreAcross(panel, m_authorLink);

    m_topRule = makeRule(panel, "DLine1", 116, DividerLine::Shape::Sunken);
    m_developedWith = makeLabel(panel, "lblDevelopedUnder",
                                QStringLiteral("Développé en C++20 avec Qt %1").arg(QStringLiteral(QT_VERSION_STR)),
                                sansSerifFont(small), navy, 80, 125);
    centreAcross(panel, m_developedWith);
    m_systemRule = makeRule(panel, "DLine4", 149, DividerLine::Shape::Single);

    const QFont heading = monospacedFont(medium, true);
    const QFont figureFont = monospacedFont(small);
    m_systemHeading = makeLabel(panel, "Label12", QStringLiteral("Système"), heading, navy, 137, 163);
    m_memoryCaption =
        makeLabel(panel, "Label2", QStringLiteral("Mémoire physique disponible  :"), figureFont, navy, 24, 185);
    // Reads the width of the caption made just before, so each caption has to be created before
    // its figure.
    m_memory = makeValue(panel, "PhysMem", m_memoryCaption, 237);
    m_loadCaption =
        makeLabel(panel, "Label3", QStringLiteral("Ressources système utilisées :"), figureFont, navy, 24, 204);
    m_load = makeValue(panel, "FreeRes", m_loadCaption, 237);
    m_processorsCaption =
        makeLabel(panel, "Label4", QStringLiteral("Nombre de processeurs        :"), figureFont, navy, 24, 223);
    m_processors = makeValue(panel, "NbrProc", m_processorsCaption, 238);
    m_revisionCaption =
        makeLabel(panel, "Label7", QStringLiteral("N° de révision processeur(s) :"), figureFont, navy, 24, 242);
    m_revision = makeValue(panel, "RevisProc", m_revisionCaption, 238);
    m_volumeRule = makeRule(panel, "DLine2", 266, DividerLine::Shape::Single);
    // Text and position are those of the original layout; showFigures replaces both with the real
    // volume name.
    m_volumeHeading = makeLabel(panel, "Label11", QStringLiteral("Unité C:\\"), heading, navy, 132, 280);
    m_capacity = makeLabel(panel, "lblCapacite", QStringLiteral("Capacité"), figureFont, navy, 24, 302);
    m_freeSpace = makeLabel(panel, "lblHDDLibre", QStringLiteral("Espace libre"), figureFont, navy, 24, 321);
    m_usedShare = makeLabel(panel, "lblUtilise", QStringLiteral("lblUtilise"), figureFont, navy, 24, 340);

    // Typed keys come here before the control that has the focus.
    installEventFilter(this);
    // The search goes through all levels, so the labels inside the panel are included. It covers
    // only children that exist now: a control added after this loop would bypass the filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    m_okButton->setFocus();

    centreOnPrimaryScreen(this);
    // Comes last because it writes to labels created above.
    showFigures(figures);
}

// Replaces the text of every figure label and resizes each one, so all of them must exist. The
// digit grouping sign is taken from the user's system settings.
void AboutDialog::showFigures(const SystemFigures& figures) {
    const QString separator = QLocale::system().groupSeparator();
    setCaption(m_memory, physicalMemoryText(figures.totalPhysicalBytes, separator));
    setCaption(m_load, memoryLoadText(figures.memoryLoadPercent));
    // The processor count and revision arrive as finished text and are shown as they are, even
    // when empty.
    setCaption(m_processors, figures.processorCount);
    setCaption(m_revision, figures.processorRevision);
    showVolumeHeading(m_volumeHeading, figures.volumeName);

    // A double holds whole numbers exactly up to 2 to the power 53, about 9 petabytes, so
    // converting the byte counts loses nothing below that.
    const auto freeBytes = static_cast<double>(figures.volumeFreeBytes);
    const auto totalBytes = static_cast<double>(figures.volumeTotalBytes);
    setCaption(m_capacity, capacityText(totalBytes, separator));
    setCaption(m_freeSpace, freeSpaceText(freeBytes, separator));
    // The order of the arguments matters: total first, then free. Both are doubles, so the
    // compiler would not notice a swap.
    setCaption(m_usedShare, usedShareText(totalBytes, freeBytes));
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    // Typed keys come here before the control that has the focus: Escape closes the window as
    // a cancel, every other key is left to that control.
    if (event->type() == QEvent::KeyPress) {
        // False lets the key travel on to the control it was meant for, so Tab, Enter and the like
        // keep working.
        if (static_cast<const QKeyEvent*>(event)->key() != Qt::Key_Escape) {
            return false;
        }
        reject();
        // True ends the handling here, so the focused control and the dialog's own Escape handling
        // do not see the key as well.
        return true;
    }
    if (watched == m_siteLink || watched == m_authorLink) {
        // Both watched objects were created as QLabel, which makes the cast valid.
        auto* link = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::MouseMove) {
            showHoveredLinkLook(link);
        } else if (event->type() == QEvent::Leave) {
            showPlainLinkLook(link);
        } else if (isClick(event, link)) {
            // The event is not consumed: after the link has opened, it still goes through the base
            // class filter to the label.
            link == m_siteLink ? openPublisherSite() : writeToAuthor();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openPublisherSite() {
    QDesktopServices::openUrl(QUrl(info::publisherUrl()));
}

// The mailto scheme makes the desktop open the user's mail program with the address filled in;
// nothing is sent from here.
void AboutDialog::writeToAuthor() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + info::authorEmail()));
}
