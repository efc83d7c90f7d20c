/*
 * Drives the real AboutDialog with made-up machine figures and checks its layout, captions, links
 * and ways of closing. Before every test row init() restores ordinary figures and installs a
 * UrlRecorder, so links are recorded instead of starting a browser; cleanup() removes it. Tests
 * then build their own window, find its widgets by object name and compare what they show. Those
 * that need a modal window queue the user's action on a timer before calling exec(), because
 * exec() does not return until the window closes.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "components/Label3D.h"
#include "tests/support/UrlRecorder.h"
#include "windows/AboutDialog.h"
#include "windows/InfoSettings.h"
#include "windows/InfoStyle.h"
#include "windows/SystemFigures.h"

// Lets SystemFigures be a column type in the table of captions.
Q_DECLARE_METATYPE(SystemFigures)

namespace {

SystemFigures ordinaryMachine() {
    SystemFigures figures;
    figures.totalPhysicalBytes = 2147483648ULL;
    figures.memoryLoadPercent = 37;
    figures.processorCount = QStringLiteral("8");
    figures.processorRevision = QStringLiteral("0102");
    figures.volumeTotalBytes = 800000000000LL;
    figures.volumeFreeBytes = 700000000000LL;
    return figures;
}

// Each underscore marks a place for the system's digit separator, so expected texts hold in any
// locale. Real blanks stay, because they belong to the captions' alignment.
QString grouped(const QString& digitsWithBlanks) {
    QString text = digitsWithBlanks;
    return text.replace(QLatin1Char('_'), QLocale::system().groupSeparator());
}

// The name must belong to a label of the window; a debug build stops at the assertion otherwise.
QLabel* label(const AboutDialog& window, const char* name) {
    auto* found = window.findChild<QLabel*>(QLatin1String(name));
    Q_ASSERT(found != nullptr);
    return found;
}

// Sends the event straight to the widget, so the handler has run on return and the real mouse
// pointer plays no part.
void moveOver(QWidget* widget) {
    const QPointF inside(2, 2);
    QMouseEvent move(QEvent::MouseMove, inside, widget->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void moveOut(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// Hovered means underlined and pure blue, plain means navy without any font effect. A link in
// between, such as underlined navy, satisfies neither test.
bool looksHovered(const QLabel* link) {
    return link->font().underline() && link->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
}

bool looksPlain(const QLabel* link) {
    const QFont f = link->font();
    return !f.underline() && !f.bold() && !f.italic() && !f.strikeOut() &&
           link->palette().color(QPalette::WindowText) == QColor(0, 0, 128);
}

}  // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void layout();
    void placement_data();
    void placement();
    void captions_data();
    void captions();
    void volumeHeading_data();
    void volumeHeading();
    void linkHover_data();
    void linkHover();
    void linkClick_data();
    void linkClick();
    void closing_data();
    void closing();
    void otherKeysChangeNothing();
    void eachOpeningIsANewWindow();

private:
    // A test may change these before building its window; init() sets them back for the next row.
    SystemFigures m_figures;
    std::unique_ptr<UrlRecorder> m_desktop;
};

void AboutWindowTest::initTestCase() {
    // A fixed style keeps sizes and colours from following the desktop's theme. The application
    // takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void AboutWindowTest::init() {
    m_figures = ordinaryMachine();
    m_desktop = std::make_unique<UrlRecorder>();
}

void AboutWindowTest::cleanup() {
    // Must happen before init() builds the next recorder. Assigning over a live one would register
    // the new handlers first, and the old destructor would then remove them.
    m_desktop.reset();
}

void AboutWindowTest::layout() {
    AboutDialog window(nullptr, m_figures);
    QVERIFY(window.windowTitle().isEmpty());
    QCOMPARE(window.size(), QSize(387, 434));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);

    auto* title = window.findChild<Label3D*>(QStringLiteral("Label3D1"));
    auto* version = window.findChild<Label3D*>(QStringLiteral("Label3D2"));
    QVERIFY(title && version);
    QCOMPARE(title->caption(), QStringLiteral("Quintolane"));
    // The literals are joined at compile time, so QUINTOLANE_VERSION must be a string literal.
    QCOMPARE(version->caption(), QStringLiteral("v " QUINTOLANE_VERSION));
    QCOMPARE(title->geometry(), QRect(40, 23, 154, 30));

    QCOMPARE(label(window, "lblSite")->text(), info::publisherUrl());
    // The tooltips carry one blank on either side of the address.
    QCOMPARE(label(window, "lblSite")->toolTip(), QLatin1Char(' ') + info::publisherUrl() + QLatin1Char(' '));
    QCOMPARE(label(window, "lblEcrireAuteur")->toolTip(), QLatin1Char(' ') + info::authorEmail() + QLatin1Char(' '));
    QCOMPARE(label(window, "lblSite")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label(window, "lblEcrireAuteur")->cursor().shape(), Qt::PointingHandCursor);

    // The captions are monospaced and the values start in one column after their colons.
    for (const char* name : {"Label2", "Label3", "Label4", "Label7"}) {
        QLabel* caption = label(window, name);
        const QFontMetrics metrics(caption->font());
        // Narrow and wide letters advance equally just in a monospaced font, and thirty of them
        // make a small difference visible. With 30 characters per caption the colons then line up.
        QCOMPARE(metrics.horizontalAdvance(QString(30, 'i')), metrics.horizontalAdvance(QString(30, 'M')));
        QCOMPARE(caption->text().size(), 30);
    }
    const int column = label(window, "PhysMem")->x();
    // right() is the last pixel inside the caption, so a greater x means that the two labels do
    // not overlap.
    QVERIFY(column > label(window, "Label2")->geometry().right());
    QCOMPARE(label(window, "FreeRes")->x(), column);

    auto* ok = window.findChild<QPushButton*>(QStringLiteral("Bouton1"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QVERIFY(!ok->icon().isNull());
}

void AboutWindowTest::placement_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("topLeft");
    // Half of the remaining room: (1280 - 400) / 2 = 440 and (900 - 500) / 2 = 200.
    QTest::newRow("even room") << QSize(1280, 900) << QSize(400, 500) << QPoint(440, 200);
    // 887 / 2 = 443.5 gives 443 and 445 / 2 = 222.5 gives 222.
    QTest::newRow("odd room drops the half pixel") << QSize(1280, 900) << QSize(393, 455) << QPoint(443, 222);
    // The room is negative: -3 / 2 gives -1 and -5 / 2 gives -2. Rounding down, as a right shift
    // does, would give -2 and -3.
    QTest::newRow("window larger than the screen truncates toward zero")
        << QSize(300, 200) << QSize(303, 205) << QPoint(-1, -2);
    // -1 / 2 must give 0, not -1.
    QTest::newRow("one pixel too large stays at zero") << QSize(300, 200) << QSize(301, 201) << QPoint(0, 0);
}

void AboutWindowTest::placement() {
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QFETCH(QPoint, topLeft);
    QCOMPARE(screenCentredTopLeft(screen, window), topLeft);
}

void AboutWindowTest::captions_data() {
    QTest::addColumn<SystemFigures>("figures");
    QTest::addColumn<QStringList>("expected");  // PhysMem, FreeRes, NbrProc, RevisProc, capacity, free, used

    QTest::newRow("ordinary machine") << ordinaryMachine()
                                      << QStringList{grouped("2_097_152 Ko"),
                                                     "37 %",
                                                     "8",
                                                     "0102",
                                                     grouped("Capacité totale : 800_000_000_000 octets"),
                                                     grouped("Espace libre    : 700_000_000_000 octets"),
                                                     "Espace utilisé  : 12 %"};

    SystemFigures big = ordinaryMachine();
    // 34359738368 / 1024 = 33554432; the byte count does not fit in 32 bits.
    big.totalPhysicalBytes = 34359738368ULL;
    big.memoryLoadPercent = 100;
    QTest::newRow("memory above 4 GiB shown whole") << big
                                                    << QStringList{grouped("33_554_432 Ko"),
                                                                   "100 %",
                                                                   "8",
                                                                   "0102",
                                                                   grouped("Capacité totale : 800_000_000_000 octets"),
                                                                   grouped("Espace libre    : 700_000_000_000 octets"),
                                                                   "Espace utilisé  : 12 %"};

    // Relies on the defaults of SystemFigures: the expected texts need -1 for both volume sizes, a
    // load of 0 and empty processor texts. No number here reaches four digits, so grouped() is not
    // needed.
    SystemFigures unknown;
    unknown.totalPhysicalBytes = 1024;
    QTest::newRow("nothing tells the processors and the volume is unreadable")
        << unknown
        << QStringList{"1 Ko",
                       "0 %",
                       "",
                       "",
                       "Capacité totale :           -1 octets",
                       "Espace libre    :           -1 octets",
                       "Espace utilisé  : 0 %"};
}

void AboutWindowTest::captions() {
    QFETCH(SystemFigures, figures);
    QFETCH(QStringList, expected);
    m_figures = figures;
    AboutDialog window(nullptr, m_figures);
    // The order must match the expected column, since the lists are compared position by position.
    const QStringList shown{label(window, "PhysMem")->text(),     label(window, "FreeRes")->text(),
                            label(window, "NbrProc")->text(),     label(window, "RevisProc")->text(),
                            label(window, "lblCapacite")->text(), label(window, "lblHDDLibre")->text(),
                            label(window, "lblUtilise")->text()};
    QCOMPARE(shown, expected);
    // Each value label fits its new text.
    QVERIFY(label(window, "lblCapacite")->width() >= label(window, "lblCapacite")->sizeHint().width());
}

void AboutWindowTest::volumeHeading_data() {
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("heading");  // empty: too long, shortened in its middle
    QTest::newRow("home on the root filesystem") << "/"
                                                 << "Unité /";
    QTest::newRow("home on a filesystem of its own") << "/home"
                                                     << "Unité /home";
    QTest::newRow("a drive letter") << "C:\\"
                                    << "Unité C:\\";
    QTest::newRow("a mount point too long for the panel")
        << "/media/marie/Disque de sauvegarde des arbres généalogiques de la famille"
        << "";
}

void AboutWindowTest::volumeHeading() {
    QFETCH(QString, volume);
    QFETCH(QString, heading);
    m_figures.volumeName = volume;
    AboutDialog window(nullptr, m_figures);
    QLabel* shown = label(window, "Label11");
    const QWidget* panel = shown->parentWidget();
    // Checked for every row, including the shortened heading: the label must lie within its panel
    // from left to right.
    QVERIFY(shown->x() >= 0 && shown->geometry().right() < panel->width());
    if (heading.isEmpty()) {
        // Where the text is cut depends on the font, so just its beginning and the ellipsis
        // character are checked, not the exact wording.
        QVERIFY2(shown->text().startsWith(QStringLiteral("Unité /media")) && shown->text().contains(QChar(0x2026)),
                 qPrintable(shown->text()));
        return;
    }
    QCOMPARE(shown->text(), heading);
    // Centred where the layout centred "Unité C:\\".
    const int centre = shown->x() + shown->width() / 2;
    // The layout's label starts at 132 and is 81 wide, so its centre is 132 + 40 = 172. One pixel
    // of tolerance covers the halves lost by integer division when the width changes.
    QVERIFY2(std::abs(centre - (132 + 81 / 2)) <= 1, qPrintable(QString::number(centre)));
}

void AboutWindowTest::linkHover_data() {
    QTest::addColumn<QString>("link");
    QTest::newRow("publisher's site") << "lblSite";
    QTest::newRow("write to the author") << "lblEcrireAuteur";
}

void AboutWindowTest::linkHover() {
    QFETCH(QString, link);
    AboutDialog window(nullptr, m_figures);
    window.show();
    // The window must be on screen before events are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* target = window.findChild<QLabel*>(link);
    QVERIFY(target);

    QVERIFY(looksPlain(target));
    moveOver(target);
    QVERIFY(looksHovered(target));
    // Further moves over the same link must leave it hovered; a handler that toggled would be
    // caught here, as five moves would end in the plain look.
    for (int i = 0; i < 5; ++i) {
        moveOver(target);
    }
    QVERIFY(looksHovered(target));
    moveOut(target);
    QVERIFY(looksPlain(target));
    // The other link is left alone throughout.
    auto* other = window.findChild<QLabel*>(link == "lblSite" ? "lblEcrireAuteur" : "lblSite");
    QVERIFY(looksPlain(other));
}

void AboutWindowTest::linkClick_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("site opens the web address") << "lblSite" << QUrl(info::publisherUrl());
    // The expected address is a bare mailto: with no subject or body.
    QTest::newRow("author opens a new mail")
        << "lblEcrireAuteur" << QUrl(QStringLiteral("mailto:") + info::authorEmail());
}

void AboutWindowTest::linkClick() {
    QFETCH(QString, link);
    QFETCH(QUrl, opened);
    AboutDialog window(nullptr, m_figures);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QLabel*>(link), Qt::LeftButton, {}, QPoint(3, 3));
    // Comparing whole lists also catches a link that opens its address twice or opens another one
    // as well.
    QCOMPARE(m_desktop->opened(), QList<QUrl>{opened});
    // Following a link does not close the window.
    QVERIFY(window.isVisible());
}

void AboutWindowTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("click on OK") << "ok";
}

void AboutWindowTest::closing() {
    QFETCH(QString, how);
    AboutDialog window(nullptr, m_figures);
    bool driven = false;
    // Queued now and run inside the event loop of exec(). Capturing by reference works because
    // exec() returns before the local variables go away.
    QTimer::singleShot(0, this, [&] {
        auto* modal = QApplication::activeModalWidget();
        // A failed QVERIFY leaves just this lambda, so the window would stay open until the
        // watchdog; driven then remains false and the test fails below.
        QVERIFY(modal == &window);
        // Keys go to the widget that has the focus, or to the window itself when none has it.
        QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
        if (how == "escape") {
            QTest::keyClick(focus, Qt::Key_Escape);
        } else if (how == "enter") {
            QTest::keyClick(focus, Qt::Key_Return);
        } else {
            QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Bouton1")), Qt::LeftButton);
        }
        driven = true;
    });
    // A watchdog so a window that does not close fails the test instead of hanging it.
    QTimer::singleShot(5000, &window, [&window] { window.done(-1); });
    const int result = window.exec();
    QVERIFY(driven);
    QVERIFY(result != -1);
    QCOMPARE(result, how == "escape" ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

void AboutWindowTest::otherKeysChangeNothing() {
    AboutDialog window(nullptr, m_figures);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Chosen once, so the later keys still go to this widget even if Tab moves the focus.
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    for (const auto key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_F1, Qt::Key_Backspace}) {
        QTest::keyClick(focus, key);
    }
    QVERIFY(window.isVisible());
    // 0 is also the value of Rejected, so it is the visibility check above that shows the window
    // was not closed.
    QCOMPARE(window.result(), 0);
}

void AboutWindowTest::eachOpeningIsANewWindow() {
    QWidget owner;
    // A QPointer turns null when its window is deleted, which lets the end of the test observe the
    // deletion.
    std::vector<QPointer<AboutDialog>> opened;
    for (int i = 0; i < 2; ++i) {
        m_figures.processorCount = QString::number(i + 1);
        auto* window = new AboutDialog(&owner, m_figures);
        opened.emplace_back(window);
        // Clicks OK from inside exec(). The window is the context, so the click cannot reach a
        // deleted window.
        QTimer::singleShot(0, window,
                           [window] { window->findChild<QPushButton*>(QStringLiteral("Bouton1"))->click(); });
        window->exec();
        // Figures are read afresh for every opening.
        QCOMPARE(label(*window, "NbrProc")->text(), QString::number(i + 1));
        // Deletion waits for an event loop, so the label could still be read after exec() had
        // closed the window.
        window->deleteLater();
    }
    // No event loop has run since the last deleteLater(), so the second pointer is still set.
    // Comparing after both deletions would compare two nulls.
    QVERIFY(opened[0] != opened[1]);
    // Processes events until both windows are gone. The owner is still alive here, so it is not
    // the owner's destruction that deletes them.
    QTRY_VERIFY(opened[0].isNull() && opened[1].isNull());
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(AboutWindowTest)
#include "tst_about_window.moc"
