// The two notices that end a run: their boxes, texts, how long they stay, OK, and what they leave
// behind.

#include <chrono>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/NoticeBox.h"
#include "tests/app/AppTestSupport.h"

using apptest::control;

// Puts ResultFolder into Qt's metatype system, so that the "folder" column of
// savedNoticeTextWrapsWithinTheBox_data can hold it and QFETCH can take it out again. The macro
// specialises a Qt template, so it stands at global scope, ahead of the anonymous namespace.
Q_DECLARE_METATYPE(ResultFolder)

namespace {

// What a notice looked like while it waited.
struct Seen {
    // Turns null when the widget is destroyed, which lets a test tell a hidden box from one that
    // is gone. The other fields are copies and stay readable after that.
    QPointer<QWidget> box;
    QSize size;
    Qt::WindowFlags flags;
    QString title;
    QString text;
    // Starts as true, so a Seen that look() has not filled fails the check for a box that is not
    // modal.
    bool modal = true;
    bool hasIcon = false;
    QList<QRect> buttons;
    QColor background;
    QColor textColour;
    bool mainButtonEnabled = false;
    std::chrono::milliseconds duration{0};
};

// The notice of that name that is on screen.
NoticeBox* shownNotice(const MainWindow& form, const char* name) {
    // Two notices of one name can be children of the window at the same time, and a hidden one
    // stays a child until it is deleted. Hence the search through the whole list for a visible
    // one; with two on screen, the first that findChildren lists is returned.
    for (NoticeBox* box : form.findChildren<NoticeBox*>(QLatin1String(name))) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Copies what the tests compare while the box is still on screen, since the box may be deleted as
// soon as the event loop runs. The box must have a QLabel child named "text".
Seen look(QWidget* box, const MainWindow& form) {
    Seen seen;
    seen.box = box;
    seen.size = box->size();
    seen.flags = box->windowFlags();
    seen.title = box->windowTitle();
    seen.text = box->findChild<QLabel*>(QStringLiteral("text"))->text();
    // True as well when some other window of the application is modal, so a false value means that
    // the user can still work in the main window.
    seen.modal = box->isModal() || QApplication::activeModalWidget() != nullptr;
    seen.hasIcon = box->findChild<QLabel*>(QStringLiteral("icon")) != nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        seen.buttons << button->geometry();
    }
    // The colours come from the palette, not from painted pixels.
    seen.background = box->palette().color(QPalette::Window);
    seen.textColour = box->palette().color(QPalette::WindowText);
    seen.mainButtonEnabled = control<QPushButton>(form, "btnGet")->isEnabled();
    if (const auto* notice = qobject_cast<NoticeBox*>(box)) {
        seen.duration = notice->duration();
    }
    return seen;
}

// A QVERIFY that fails here leaves this helper only: the failure is recorded, but the calling test
// goes on with its next line.
void verifyToolWindowWithoutTitle(const Seen& seen) {
    // Qt::Tool is made of several bits and testFlag wants them all, so a plain window or dialog
    // does not pass.
    QVERIFY(seen.flags.testFlag(Qt::Tool));
    QVERIFY(seen.flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(seen.flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(seen.title.isEmpty());
    QVERIFY(!seen.modal);
}

}  // namespace

// QTest calls init() and cleanup() around each test function and each of its data rows, so a
// notice left by one test is not seen by the next.
class NoticesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savedNoticeNamesTheFileAndClosesAtOnceOnOk();
    void savedNoticeTextWrapsWithinTheBox_data();
    void savedNoticeTextWrapsWithinTheBox();
    void okEndsEverySavedNoticeShowing();
    void stopNoticeLastsItsTimeThenEnablesTheMainButton();
    void boxHidesOnceItsTimeIsUp();

private:
    // Owns the window and, through it, the notices, which are its children: resetting it also
    // destroys those still showing.
    std::unique_ptr<MainWindow> m_form;
};

void NoticesTest::initTestCase() {
    // One style for all platforms, so that the sizes compared below do not follow the desktop's
    // own.
    QApplication::setStyle(QStringLiteral("Fusion"));
    configureApplication(*qApp);
}

void NoticesTest::init() {
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    // If this fails, QTest does not run the test function that follows.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void NoticesTest::cleanup() {
    m_form.reset();
}

void NoticesTest::savedNoticeNamesTheFileAndClosesAtOnceOnOk() {
    m_form->showSavedNotice(QStringLiteral("GED_15-12-24_10-30-12"),
                            ResultFolder{QStringLiteral("/srv/arbres/"), ResultFolder::Place::ProgramFolder});
    NoticeBox* box = shownNotice(*m_form, "BoxConfirmSav");
    QVERIFY(box != nullptr);
    const Seen seen = look(box, *m_form);

    // 1001 steps of 20 ms, unless OK is clicked.
    QCOMPARE(seen.duration, std::chrono::milliseconds(20020));
    QCOMPARE(seen.size, QSize(500, 210));
    // Centred: (500 - 75) / 2 gives 212 in whole numbers.
    QCOMPARE(seen.buttons, QList<QRect>{QRect(212, 130, 75, 25)});
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.background, QColor(0, 0, 128));
    QCOMPARE(seen.textColour, QColor(255, 255, 0));
    QCOMPARE(seen.text, QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS\n\n"
                                       "Le fichier nommé GED_15-12-24_10-30-12 vient d'être déposé dans le "
                                       "même dossier que ce programme :\n\n") +
                            QDir::toNativeSeparators(QStringLiteral("/srv/arbres/")));
    verifyToolWindowWithoutTitle(seen);

    // OK hides it at once; it is disposed of once control is back in the event loop.
    QSignalSpy ended(box, &NoticeBox::ended);
    // The click is handled before mouseClick returns, so the signal is counted and the box hidden
    // without a turn of the event loop. The check of isHidden() has to come before QTRY_VERIFY,
    // which runs that loop and lets the box be deleted.
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(ended.size(), 1);
    QVERIFY(seen.box->isHidden());
    QTRY_VERIFY(seen.box.isNull());
}

void NoticesTest::savedNoticeTextWrapsWithinTheBox_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<ResultFolder>("folder");
    // The three rows take the three places a result can be in, and the ".gdz" names with a number
    // at the end make the sentence longer.
    QTest::newRow("a result beside the program")
        << "GED_15-12-24_10-30-12"
        << ResultFolder{QStringLiteral("/opt/quintolane/"), ResultFolder::Place::ProgramFolder};
    QTest::newRow("a numbered archive beside the chosen file")
        << "GED_15-12-24_10-30-12-12.gdz"
        << ResultFolder{QStringLiteral("/home/marie/arbres/"), ResultFolder::Place::SourceFolder};
    QTest::newRow("a numbered archive in the documents folder")
        << "GED_15-12-24_10-30-12-12.gdz"
        << ResultFolder{QStringLiteral("/home/marie-christine/Documents/"), ResultFolder::Place::OtherFolder};
}

void NoticesTest::savedNoticeTextWrapsWithinTheBox() {
    QFETCH(QString, fileName);
    QFETCH(ResultFolder, folder);
    m_form->showSavedNotice(fileName, folder);
    NoticeBox* box = shownNotice(*m_form, "BoxConfirmSav");
    QVERIFY(box != nullptr);
    auto* text = box->findChild<QLabel*>(QStringLiteral("text"));
    // The sentence that names the file is one paragraph, which the box wraps where it must.
    const QStringList paragraphs = text->text().split(u'\n');
    // Title, empty line, sentence, empty line, folder: two double line breaks make five parts, and
    // the sentence is at index 2. A line break put inside the sentence would make six.
    QCOMPARE(paragraphs.size(), 5);
    QVERIFY(paragraphs[2].contains(fileName + QStringLiteral(" vient d'être déposé dans le ")));
    // All of it within the box, above its OK button.
    const QRect needed = text->fontMetrics().boundingRect(QRect(0, 0, text->width(), 10000),
                                                          Qt::TextWordWrap | Qt::AlignLeft, text->text());
    QVERIFY2(needed.width() <= text->width(), qPrintable(QString::number(needed.width())));
    const int okTop = box->findChild<QPushButton*>(QStringLiteral("OK"))->y();
    QVERIFY2(text->y() + needed.height() <= okTop, qPrintable(QString::number(text->y() + needed.height())));
    box->end();
}

void NoticesTest::okEndsEverySavedNoticeShowing() {
    // A run started during a saved-file notice ends with one of its own: OK on either ends both.
    const ResultFolder folder{QStringLiteral("/srv/arbres/"), ResultFolder::Place::ProgramFolder};
    m_form->showSavedNotice(QStringLiteral("GED_15-12-24_10-30-12"), folder);
    // Taken before the second notice exists, so it can only be the first one.
    const QPointer<NoticeBox> first = shownNotice(*m_form, "BoxConfirmSav");
    m_form->showSavedNotice(QStringLiteral("GED_15-12-24_10-31-40"), folder);
    QList<QPointer<NoticeBox>> boxes;
    for (NoticeBox* box : m_form->findChildren<NoticeBox*>(QStringLiteral("BoxConfirmSav"))) {
        boxes << box;
    }
    QCOMPARE(boxes.size(), 2);
    QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    // Checked right after the click, before the event loop can delete the boxes; the wait below
    // then sees them go.
    for (const QPointer<NoticeBox>& box : boxes) {
        QVERIFY(box->isHidden());
    }
    QTRY_VERIFY(m_form->findChildren<NoticeBox*>().isEmpty());
}

void NoticesTest::stopNoticeLastsItsTimeThenEnablesTheMainButton() {
    auto* big = control<QPushButton>(*m_form, "btnGet");
    // Disabled by hand, as no run has done it here. Finding it enabled later shows that the end of
    // the notice did that.
    big->setEnabled(false);
    m_form->showStoppedNotice();
    NoticeBox* box = shownNotice(*m_form, "BoxConfirmStop");
    QVERIFY(box != nullptr);
    const Seen seen = look(box, *m_form);

    // 51 steps of 20 ms, whatever the user does: no button cuts it short.
    QCOMPARE(seen.duration, std::chrono::milliseconds(1020));
    QCOMPARE(seen.text, QStringLiteral("Le traitement est stoppé"));
    QCOMPARE(seen.size.height(), 80);
    QVERIFY(seen.size.width() > 0);
    QVERIFY(seen.buttons.isEmpty());
    QVERIFY(!seen.hasIcon);
    QVERIFY(!seen.mainButtonEnabled);
    verifyToolWindowWithoutTitle(seen);

    QSignalSpy ended(box, &NoticeBox::ended);
    // Fails if the signal has not come after 5 s, well over the notice's 1020 ms.
    QVERIFY(ended.wait(5000));
    QVERIFY(big->isEnabled());
    QVERIFY(!seen.box->isVisible());
    QTRY_VERIFY(seen.box.isNull());
}

void NoticesTest::boxHidesOnceItsTimeIsUp() {
    // Built directly rather than by the window, to try the box's own timing with a short 50 ms.
    // The count is still 0 just after showFor(), because the time can run out only once the event
    // loop turns.
    auto* box = new NoticeBox(m_form.get(), NoticeBox::Kind::Custom, QStringLiteral("Un instant"));
    const QPointer<NoticeBox> alive(box);
    QSignalSpy ended(box, &NoticeBox::ended);
    box->showFor(std::chrono::milliseconds(50));
    QVERIFY(box->isVisible());
    QCOMPARE(ended.size(), 0);
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.size(), 1);
    QVERIFY(box->isHidden());
    QTRY_VERIFY(alive.isNull());
}

QTEST_MAIN(NoticesTest)
#include "tst_notices.moc"
