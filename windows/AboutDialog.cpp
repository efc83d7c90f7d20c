#include "windows/AboutDialog.h"

#include <algorithm>

#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

#include "components/DividerLine.h"
#include "components/HoverButton.h"
#include "components/Label3D.h"
#include "windows/AboutFigureTexts.h"
#include "windows/BevelPanel.h"
#include "windows/InfoFonts.h"
#include "windows/InfoSettings.h"
#include "windows/LinkLook.h"
#include "windows/OkButton.h"
#include "windows/QuintolaneLogo.h"
#include "windows/ShellOpen.h"
#include "windows/SystemFigures.h"
#include "windows/WindowPlacement.h"

namespace {

const QColor navy(0, 0, 128);
const QColor silver(192, 192, 192);
const QColor purple(128, 0, 128);
const QColor red(255, 0, 0);

// Fonts at the character heights the window was laid out with: 8 pt is 11 px, 10 pt 13 px,
// 16 pt 21 px.
constexpr int small = 11;
constexpr int medium = 13;
constexpr int large = 21;

// A label that sizes itself to its text, on the panel's white.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& colour,
                  int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

Label3D* makeTitle(QWidget* parent, const char* name, const QString& caption, const QRect& geometry) {
    auto* title = new Label3D(parent);
    title->setObjectName(QLatin1String(name));
    title->setGeometry(geometry);
    title->setAutoSize(false);
    title->setFont(boldTitleFont(large));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, purple);
    title->setPalette(palette);
    title->setColor(Qt::white);
    title->setTransparent(true);
    title->setTextStyle(Label3D::tsShadow);
    title->setShift(2);
    title->setBorder(false);
    title->setBorderColor(red);
    title->setBorderPenStyle(Qt::SolidLine);
    title->setBorderType(Label3D::btDefault);
    title->setEscapement(0);
    title->setLabelStyle(Label3D::lsDefault);
    title->setEllipsesStyle(Label3D::esNone);
    title->setCaption(caption);
    return title;
}

DividerLine* makeRule(QWidget* parent, const char* name, int top, DividerLine::RailStyle rail) {
    auto* rule = new DividerLine(parent);
    rule->setObjectName(QLatin1String(name));
    rule->setGeometry(3, top, 355, 1);
    rule->setRailStyle(rail);
    return rule;
}

QLabel* makeLink(QWidget* parent, const char* name, const QString& text, const QString& tip, int left, int top) {
    QLabel* link = makeLabel(parent, name, text, sansSerifFont(small), navy, left, top);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(QLatin1Char(' ') + tip + QLatin1Char(' '));
    link->setMouseTracking(true);
    return link;
}

// A figure beside its caption: at its column, or just after a caption that came out wider in
// the substitute face.
QLabel* makeValue(QWidget* parent, const char* name, const QLabel* caption, int left) {
    const int column = std::max(left, caption->x() + caption->width() + 3);
    return makeLabel(parent, name, QStringLiteral("0"), monospacedFont(small), navy, column, caption->y());
}

void centreAcross(const QWidget* panel, QLabel* label) {
    label->move((panel->width() - label->width()) / 2, label->y());
}

void setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

bool isClick(const QEvent* event, const QWidget* widget) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Abou"));
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(387, 434);
    setFont(sansSerifFont(small));

    PnlBack = new BevelPanel(this);
    PnlBack->setObjectName(QStringLiteral("PnlBack"));
    PnlBack->setGeometry(13, 12, 362, 365);
    PnlBack->setColor(Qt::white);

    Bouton1 = makeOkButton(this, QRect(150, 392, 89, 25), QStringLiteral("OK"));

    QWidget* panel = PnlBack;
    Label6 = makeLabel(panel, "Label6", QStringLiteral("Juillet 2025"), sansSerifFont(small), silver, 9, 7);
    Label3D1 = makeTitle(panel, "Label3D1", QStringLiteral("Quintolane"), QRect(40, 23, 154, 30));
    imgLogo = new QLabel(panel);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(203, 20, 33, 33);
    imgLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgLogo->setPixmap(programLogo());
    Label3D2 = makeTitle(panel, "Label3D2", QStringLiteral("v ") + info::version(), QRect(247, 23, 85, 30));

    lblSite = makeLink(panel, "lblSite", info::publisherUrl(), info::publisherUrl(), 123, 67);
    lblEcrireAuteur = makeLink(panel, "lblEcrireAuteur", QStringLiteral("Pour tout renseignement : écrire à l'auteur"),
                               info::authorEmail(), 83, 89);
    // These lines were drawn centred; the address and the substitute face change their widths.
    centreAcross(panel, lblSite);
    centreAcross(panel, lblEcrireAuteur);

    DLine1 = makeRule(panel, "DLine1", 116, DividerLine::stSunken);
    lblDevelopedUnder = makeLabel(panel, "lblDevelopedUnder",
                                  QStringLiteral("Développé en C++20 avec Qt %1").arg(QStringLiteral(QT_VERSION_STR)),
                                  sansSerifFont(small), navy, 80, 125);
    centreAcross(panel, lblDevelopedUnder);
    DLine4 = makeRule(panel, "DLine4", 149, DividerLine::stNone);

    const QFont heading = monospacedFont(medium, true);
    const QFont figures = monospacedFont(small);
    Label12 = makeLabel(panel, "Label12", QStringLiteral("Système"), heading, navy, 137, 163);
    Label2 = makeLabel(panel, "Label2", QStringLiteral("Mémoire physique disponible  :"), figures, navy, 24, 185);
    PhysMem = makeValue(panel, "PhysMem", Label2, 237);
    Label3 = makeLabel(panel, "Label3", QStringLiteral("Ressources système utilisées :"), figures, navy, 24, 204);
    FreeRes = makeValue(panel, "FreeRes", Label3, 237);
    Label4 = makeLabel(panel, "Label4", QStringLiteral("Nombre de processeurs        :"), figures, navy, 24, 223);
    NbrProc = makeValue(panel, "NbrProc", Label4, 238);
    Label7 = makeLabel(panel, "Label7", QStringLiteral("N° de révision processeur(s) :"), figures, navy, 24, 242);
    RevisProc = makeValue(panel, "RevisProc", Label7, 238);
    DLine2 = makeRule(panel, "DLine2", 266, DividerLine::stNone);
    Label11 = makeLabel(panel, "Label11", QStringLiteral("Unité C:\\"), heading, navy, 132, 280);
    lblCapacite = makeLabel(panel, "lblCapacite", QStringLiteral("Capacité"), figures, navy, 24, 302);
    lblHDDLibre = makeLabel(panel, "lblHDDLibre", QStringLiteral("Espace libre"), figures, navy, 24, 321);
    lblUtilise = makeLabel(panel, "lblUtilise", QStringLiteral("lblUtilise"), figures, navy, 24, 340);

    // Typed keys come here before the control that has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    Bouton1->setFocus();

    FormCreate();
}

void AboutDialog::FormCreate() {
    centreOnPrimaryScreen(this);

    const SystemFigures figures = currentSystemFigures();
    const QString separator = QLocale::system().groupSeparator();
    setCaption(PhysMem, physicalMemoryText(figures.totalPhysicalBytes, separator));
    setCaption(FreeRes, memoryLoadText(figures.memoryLoadPercent));
    setCaption(NbrProc, figures.processorCount);
    setCaption(RevisProc, figures.processorRevision);

    const auto freeBytes = static_cast<double>(figures.volumeFreeBytes);
    const auto totalBytes = static_cast<double>(figures.volumeTotalBytes);
    setCaption(lblCapacite, capacityText(totalBytes, separator));
    setCaption(lblHDDLibre, freeSpaceText(freeBytes, separator));
    setCaption(lblUtilise, usedShareText(totalBytes, freeBytes));
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return FormKeyPress(static_cast<const QKeyEvent*>(event));
    }
    if (watched == lblSite || watched == lblEcrireAuteur) {
        const bool site = watched == lblSite;
        if (event->type() == QEvent::MouseMove) {
            site ? lblSiteMouseMove() : lblEcrireAuteurMouseMove();
        } else if (event->type() == QEvent::Leave) {
            site ? lblSiteMouseLeave() : lblEcrireAuteurMouseLeave();
        } else if (isClick(event, static_cast<QWidget*>(watched))) {
            site ? lblSiteClick() : lblEcrireAuteurClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool AboutDialog::FormKeyPress(const QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        return false;
    }
    // Closing from the keyboard rather than through the OK button: the "cancel" result.
    constexpr int cancelResult = 2;
    done(cancelResult);
    return true;
}

void AboutDialog::lblSiteClick() {
    shellOpen(QUrl(info::publisherUrl()));
}

void AboutDialog::lblEcrireAuteurClick() {
    shellOpen(QUrl(QStringLiteral("mailto:") + info::authorEmail()));
}

void AboutDialog::lblSiteMouseMove() {
    showHoveredLinkLook(lblSite);
}

void AboutDialog::lblEcrireAuteurMouseMove() {
    showHoveredLinkLook(lblEcrireAuteur);
}

void AboutDialog::lblSiteMouseLeave() {
    showPlainLinkLook(lblSite);
}

void AboutDialog::lblEcrireAuteurMouseLeave() {
    showPlainLinkLook(lblEcrireAuteur);
}
