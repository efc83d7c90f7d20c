// The main window at rest: its controls, the seconds counter, Escape, the hint, the menu.

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/MultiLineButton.h"
#include "components/ReadableColour.h"
#include "config/QuintolaneVersion.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/UrlRecorder.h"

using apptest::control;

// Each test starts from a new window: QTest calls init() before and cleanup() after every test
// function, and for a function with a _data partner it does so again for each row. The tests find
// a control by its object name through control<T>(), then compare its state or send it keys and
// mouse moves. Style, palette and tooltip belong to the application, not to the window, so they
// outlive a test; a test that changes them has to put them back. Whatever Qt does later, from the
// event loop, is awaited with the QTRY_ macros instead of being read at once.
class MainWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void controlsLieWhereTheLayoutPutsThem_data();
    void controlsLieWhereTheLayoutPutsThem();
    void progressCaptionLiesOverTheBar();
    void controlFonts_data();
    void controlFonts();
    void menuItems();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void otherKeysKeepTheWindowOpen();
    void hintShowsAtOnceForFifteenSecondsOnLightCyan();
    void enterClicksTheFocusedButton_data();
    void enterClicksTheFocusedButton();
    void mainCaptionIsDrawnInNavy();
    void mainCaptionReadsOnEveryButtonFace_data();
    void mainCaptionReadsOnEveryButtonFace();
    void stopCaptionFitsItsButton();
    void menuOpensInformationWindowsModallyAndDisposesOfThem_data();
    void menuOpensInformationWindowsModallyAndDisposesOfThem();
    void publisherItemOpensTheWebAddress();

private:
    // Owned here alone. The plain pointers the tests take to its controls are good only until
    // cleanup() resets it.
    std::unique_ptr<MainWindow> m_form;
    // What configureApplication() returned. It is called once, before the first window, so the
    // answer is kept for startState() to check.
    bool m_frenchLoaded = false;
};

// Runs once, before any window is built. Style and attributes set on the application here hold for
// every test.
void MainWindowTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Qt's own file dialog, which the tests drive; users get their desktop's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_frenchLoaded = configureApplication(*qApp);
}

// Waiting for exposure matters to the tests that follow: isVisible(), focus and grabbed pictures
// mean little until the window is really on screen.
void MainWindowTest::init() {
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

// Runs after a failed test too. Destroying the window takes its child controls with it, and any
// information window still open as its child.
void MainWindowTest::cleanup() {
    m_form.reset();
}

void MainWindowTest::startState() {
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Quintolane v" QUINTOLANE_VERSION));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quintolane"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral(QUINTOLANE_VERSION));
    QCOMPARE(QApplication::organizationName(), QString::fromUtf8(QUINTOLANE_PUBLISHER_NAME));
    QVERIFY(m_frenchLoaded);

    // The central widget is measured without the menu bar, so these 690 by 287 pixels are the area
    // the control positions are counted in.
    QCOMPARE(m_form->centralWidget()->size(), QSize(690, 287));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);

    // isVisible() is true for a child only when its window is shown too. The checks for hidden
    // controls below therefore say something only because init() has already shown the window.
    QVERIFY(control<QPushButton>(*m_form, "btnGet")->isEnabled());
    QVERIFY(control<QPushButton>(*m_form, "btnGet")->isVisible());
    QVERIFY(!control<QPushButton>(*m_form, "btnStop")->isVisible());
    QVERIFY(!control<QLabel>(*m_form, "lblSecondes")->isVisible());
    QVERIFY(!control<QProgressBar>(*m_form, "ProgBarSecondes")->isVisible());
    QVERIFY(!control<QLabel>(*m_form, "lblProgressBar")->isVisible());
    QVERIFY(control<QLabel>(*m_form, "lblTempsTrait")->text().isEmpty());
    QVERIFY(control<QLabel>(*m_form, "lblNbrTotalLinesD")->text().isEmpty());
    QVERIFY(control<QLineEdit>(*m_form, "EdtConv")->text().isEmpty());
    QVERIFY(control<QLineEdit>(*m_form, "EdtConv")->isReadOnly());
    QVERIFY(!control<QTimer>(*m_form, "TimerSec")->isActive());
    QCOMPARE(control<QTimer>(*m_form, "TimerSec")->interval(), 1000);

    QCOMPARE(control<QPushButton>(*m_form, "btnStop")->text(), QStringLiteral("Stoppez ce traitement"));
    QCOMPARE(control<QLabel>(*m_form, "lblSecondes")->text(), QStringLiteral("secondes"));
    // The caption still holds its own object name as text, which nobody sees at rest because the
    // label is hidden.
    QCOMPARE(control<QLabel>(*m_form, "lblProgressBar")->text(), QStringLiteral("lblProgressBar"));

    // Three paragraphs, each on lines of its own.
    auto* big = control<MultiLineButton>(*m_form, "btnGet");
    QCOMPARE(big->caption(),
             QStringLiteral("Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
                            "Ensuite le traitement et l'enregistrement seront automatiques.\n\n"
                            "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce "
                            "programme)"));
    // The text lies in a label inside the button, since a QPushButton does not wrap its own text.
    auto* caption = big->findChild<QLabel*>(QStringLiteral("caption"));
    QVERIFY(caption != nullptr);
    QVERIFY(caption->wordWrap());
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    // Three paragraphs with an empty line between them need at least five lines, so a height of
    // three lines or less would mean that text is cut off or not broken up.
    QVERIFY(caption->height() > 3 * caption->fontMetrics().height());
    QCOMPARE(caption->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 128));
}

// Rectangles are x, y, width and height in the central widget. The main button, for example, runs
// from y 80 to 185, and the stop button starts below it at 192. The counter, from 299 to 329,
// overlaps the word that starts at 323 by six pixels, and the rows expect just that.
void MainWindowTest::controlsLieWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("seconds counter") << "lblTempsTrait" << QRect(299, 48, 30, 13);
    QTest::newRow("seconds word") << "lblSecondes" << QRect(323, 48, 58, 13);
    QTest::newRow("summary line, empty") << "lblNbrTotalLinesD" << QRect(192, 237, 3, 16);
    QTest::newRow("path field") << "EdtConv" << QRect(17, 258, 657, 21);
    QTest::newRow("main button") << "btnGet" << QRect(17, 80, 657, 105);
    QTest::newRow("progress bar") << "ProgBarSecondes" << QRect(17, 28, 657, 17);
    QTest::newRow("stop button") << "btnStop" << QRect(285, 192, 121, 25);
}

// A geometry is relative to the parent, so the parent is checked first. Hidden controls such as
// the stop button keep their geometry and need not be shown.
void MainWindowTest::controlsLieWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* widget = control<QWidget>(*m_form, qPrintable(name));
    QCOMPARE(widget->parentWidget(), m_form->centralWidget());
    QCOMPARE(widget->geometry(), geometry);
}

// The label is a child of the bar, so its geometry and the bar's contentsRect() are in the same
// coordinates and can be compared directly. Both start hidden; showing them lets the layout take
// effect, which may need a turn of the event loop.
void MainWindowTest::progressCaptionLiesOverTheBar() {
    auto* bar = control<QProgressBar>(*m_form, "ProgBarSecondes");
    auto* caption = control<QLabel>(*m_form, "lblProgressBar");
    QCOMPARE(caption->parentWidget(), bar);
    caption->show();
    bar->show();
    QTRY_COMPARE(caption->geometry(), bar->contentsRect());
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QVERIFY(caption->testAttribute(Qt::WA_TranslucentBackground));
}

// pixelSize() gives -1 for a font set in points, so these rows also require that the sizes are set
// in pixels.
void MainWindowTest::controlFonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("window") << "Form1" << 11;
    QTest::newRow("main button") << "btnGet" << 11;
    QTest::newRow("progress caption") << "lblProgressBar" << 13;
    QTest::newRow("summary line") << "lblNbrTotalLinesD" << 13;
    QTest::newRow("seconds counter, window's font") << "lblTempsTrait" << 11;
}

void MainWindowTest::controlFonts() {
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    // "Form1" is the window itself and not one of its controls, so it is taken from m_form
    // directly.
    QWidget* widget = name == "Form1" ? m_form.get() : control<QWidget>(*m_form, qPrintable(name));
    QCOMPARE(widget->font().pixelSize(), pixelSize);
}

void MainWindowTest::menuItems() {
    auto* bar = control<QMenuBar>(*m_form, "MainMenu1");
    QCOMPARE(m_form->menuBar(), bar);
    auto* file = control<QMenu>(*m_form, "MenuFichier");
    auto* infos = control<QMenu>(*m_form, "MenuInfos");
    QCOMPARE(file->title(), QStringLiteral("Fichier"));
    QCOMPARE(infos->title(), QStringLiteral("Infos"));
    // Comparing whole lists checks order and number as well: a menu added, lost or moved fails
    // here, as an item of the Infos menu does below.
    QCOMPARE(bar->actions(), (QList<QAction*>{file->menuAction(), infos->menuAction()}));
    QCOMPARE(file->actions().size(), 1);
    QCOMPARE(file->actions().front()->objectName(), QStringLiteral("MMVerifier"));
    QCOMPARE(file->actions().front()->text(), QStringLiteral("Vérifier avant d'enregistrer…"));
    QCOMPARE(file->actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QStringList names;
    QStringList captions;
    for (QAction* item : infos->actions()) {
        names << item->objectName();
        captions << item->text();
    }
    QCOMPARE(names, (QStringList{"MMabou", "MMcredits", "MMLicence", "LesditionsMoraquine"}));
    QCOMPARE(captions,
             (QStringList{"A propos...", "Remerciements", "Licence", QString::fromUtf8(QUINTOLANE_PUBLISHER_NAME)}));
}

void MainWindowTest::escapeClosesTheWindow_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("focus on the path field") << "EdtConv";
    QTest::newRow("focus on the main button") << "btnGet";
}

void MainWindowTest::escapeClosesTheWindow() {
    QFETCH(QString, focus);
    // Focus takes effect only in the active window, so the window is activated before setFocus().
    QApplication::setActiveWindow(m_form.get());
    auto* target = control<QWidget>(*m_form, qPrintable(focus));
    target->setFocus();
    // The key goes to the control and not to the window, so the test passes only if Escape also
    // works from there.
    QTest::keyClick(target, Qt::Key_Escape);
    // Closing hides the window but does not delete it; m_form still owns it, so it can be asked
    // here.
    QVERIFY(!m_form->isVisible());
}

// The keys are sent to the window itself and not to a button. In enterClicksTheFocusedButton()
// Return goes to the button, and a file dialog has to be answered.
void MainWindowTest::otherKeysKeepTheWindowOpen() {
    QTest::keyClick(m_form.get(), Qt::Key_A);
    QTest::keyClick(m_form.get(), Qt::Key_Return);
    QVERIFY(m_form->isVisible());
}

void MainWindowTest::hintShowsAtOnceForFifteenSecondsOnLightCyan() {
#ifdef Q_OS_WIN
    QSKIP("Under Wine a hint is never shown for a pointer moved by the test");
#endif
    auto* big = control<QPushButton>(*m_form, "btnGet");
    QCOMPARE(big->toolTip(), QStringLiteral("Clic ici pour ouvrir un fichier..."));
    QCOMPARE(big->toolTipDuration(), 15000);
    // A delay of 0 makes the hint appear without the usual wait after the pointer comes to rest.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(240, 255, 255));

    QTest::mouseMove(big, big->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Clic ici pour ouvrir un fichier..."));
    // The hint is a window of the application's own, so it is hidden here rather than left over
    // for the next test.
    QToolTip::hideText();
}

// Return is the key of the main block and Enter that of the keypad; Qt reports them as two
// different keys, so each has a row.
void MainWindowTest::enterClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Return on the main button") << "btnGet" << int(Qt::Key_Return);
    QTest::newRow("Enter on the main button") << "btnGet" << int(Qt::Key_Enter);
    QTest::newRow("Return on the stop button") << "btnStop" << int(Qt::Key_Return);
}

void MainWindowTest::enterClicksTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    auto* target = control<QPushButton>(*m_form, qPrintable(button));
    // The stop button is hidden at rest, and a hidden control cannot take the focus.
    target->show();
    QApplication::setActiveWindow(m_form.get());
    target->setFocus();
    QSignalSpy clicks(target, &QPushButton::clicked);
    // The main button opens the file dialog: cancel it.
    apptest::answerFileDialog(m_form.get(), QString());
    // A real keypad Enter arrives with KeypadModifier, so the simulated one carries it too.
    QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Exactly one click: a key handled by both the button and the window would count two.
    QCOMPARE(clicks.size(), 1);
    QVERIFY(m_form->isVisible());
}

void MainWindowTest::mainCaptionIsDrawnInNavy() {
    auto* big = control<QPushButton>(*m_form, "btnGet");
    // grab() paints the button together with its child label, so this test looks at the pixels
    // drawn, where startState() looks only at the palette.
    const QImage picture = big->grab().toImage();
    int navy = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            // Letters' cores, whatever the smoothing: blue well above red and green.
            navy += colour.blue() > 90 && colour.red() < 60 && colour.green() < 60 ? 1 : 0;
        }
    }
    QVERIFY2(navy > 100, qPrintable(QString::number(navy)));
}

// An invalid QColor marks a case rather than a colour: as a face it leaves the palette unchanged,
// and as the expected colour it asks for the hue alone to be checked.
void MainWindowTest::mainCaptionReadsOnEveryButtonFace_data() {
    QTest::addColumn<QColor>("face");  // invalid: the style's own light palette
    QTest::addColumn<QColor>("link");
    QTest::addColumn<QColor>("expected");  // invalid: another shade of navy
    QTest::newRow("a light style: navy") << QColor() << QColor() << QColor(0, 0, 128);
    QTest::newRow("a dark style: its link colour, which reads there")
        << QColor(53, 53, 53) << QColor(138, 180, 248) << QColor(138, 180, 248);
    QTest::newRow("a dark style whose link colour does not read either: a lighter navy")
        << QColor(53, 53, 53) << QColor(0, 0, 255) << QColor();
    QTest::newRow("a mid-grey face, where navy falls just short")
        << QColor(128, 128, 128) << QColor(0, 0, 238) << QColor();
}

void MainWindowTest::mainCaptionReadsOnEveryButtonFace() {
    QFETCH(QColor, face);
    QFETCH(QColor, link);
    QFETCH(QColor, expected);
    // The palette is shared by the whole application, so the one in force is kept to be put back.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    if (face.isValid()) {
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::Link, link);
    }
    // The style or the desktop may change the palette while the window is open.
    QApplication::setPalette(palette);
    auto* big = control<MultiLineButton>(*m_form, "btnGet");
    // The window hears of the new palette once control is back in the event loop.
    QTRY_COMPARE(big->palette().color(QPalette::Active, QPalette::Button), palette.color(QPalette::Button));
    // Both colours are read while the row's palette is still in force. It is put back before they
    // are judged, since a failing QVERIFY2 or QCOMPARE leaves the function at once.
    const QColor shown = big->shownCaptionColour();
    const QColor behind = big->palette().color(QPalette::Active, QPalette::Button);
    QApplication::setPalette(original);

    QVERIFY2(contrastRatio(shown, behind) >= kReadableContrast,
             qPrintable(shown.name() + QStringLiteral(" on ") + behind.name()));
    if (expected.isValid()) {
        QCOMPARE(shown, expected);
    } else {
        // Still the navy's blue, lighter on a dark face, darker on a mid-grey one.
        QCOMPARE(shown.hue(), 240);
    }
    // And back to navy with the light palette.
    QTRY_COMPARE(big->shownCaptionColour(), QColor(0, 0, 128));
}

void MainWindowTest::stopCaptionFitsItsButton() {
    auto* stop = control<QPushButton>(*m_form, "btnStop");
    QCOMPARE(stop->size(), QSize(121, 25));
    QStyleOptionButton option;
    option.initFrom(stop);
    option.text = stop->text();
    // The style gives the part of the button left for its contents once frame and margins are
    // taken off, which is narrower than the full 121 pixels.
    const QRect room = stop->style()->subElementRect(QStyle::SE_PushButtonContents, &option, stop);
    QVERIFY(QFontMetrics(stop->font()).horizontalAdvance(stop->text()) <= room.width());
    QCOMPARE(stop->font().pixelSize(), 11);
}

void MainWindowTest::menuOpensInformationWindowsModallyAndDisposesOfThem_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("windowName");
    QTest::newRow("about") << "MMabou"
                           << "Abou";
    QTest::newRow("credits") << "MMcredits"
                             << "Credits";
    QTest::newRow("licence") << "MMLicence"
                             << "Licence";
}

void MainWindowTest::menuOpensInformationWindowsModallyAndDisposesOfThem() {
    QFETCH(QString, item);
    QFETCH(QString, windowName);
    // Shown modally, and the menu's handler has returned: nothing waits for the window.
    control<QAction>(*m_form, qPrintable(item))->trigger();
    // A QPointer becomes null when its object is deleted, so it can still be asked once the window
    // is gone, where a plain pointer would dangle.
    const QPointer<QWidget> shown = QApplication::activeModalWidget();
    QVERIFY(shown != nullptr);
    QVERIFY(shown->isVisible());
    QCOMPARE(shown->objectName(), windowName);
    QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
    QCOMPARE(shown->parentWidget(), m_form.get());
    shown->close();
    // Disposed of once control is back in the event loop.
    QVERIFY(!shown.isNull());
    QTRY_VERIFY(shown.isNull());
}

void MainWindowTest::publisherItemOpensTheWebAddress() {
    const QUrl address(QString::fromUtf8(QUINTOLANE_PUBLISHER_URL));
    // It has to exist before the item is triggered, so that it can record the address being
    // opened.
    const UrlRecorder desktop;
    control<QAction>(*m_form, "LesditionsMoraquine")->trigger();
    // The list must hold this address and nothing else: opening it twice would fail.
    QCOMPARE(desktop.opened(), QList<QUrl>{address});
}

// Supplies main() and creates the QApplication, which is why qApp can be used in initTestCase().
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
