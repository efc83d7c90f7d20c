// The two notices that end a run: their boxes, texts, waits and what they leave behind.

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "tests/app/AppTestSupport.h"

using apptest::control;

namespace {

// What a notice looked like while it waited.
struct Seen {
    QPointer<QWidget> box;
    QSize size;
    Qt::WindowFlags flags;
    QString title;
    QString text;
    bool modal = true;
    bool hasIcon = false;
    QList<QRect> buttons;
    QColor background;
    QColor textColour;
    bool mainButtonEnabled = false;
};

Seen look(QWidget* box, const MainWindow& form) {
    Seen seen;
    seen.box = box;
    seen.size = box->size();
    seen.flags = box->windowFlags();
    seen.title = box->windowTitle();
    seen.text = box->findChild<QLabel*>(QStringLiteral("text"))->text();
    seen.modal = box->isModal() || QApplication::activeModalWidget() != nullptr;
    seen.hasIcon = box->findChild<QLabel*>(QStringLiteral("icon")) != nullptr;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        seen.buttons << button->geometry();
    }
    seen.background = box->palette().color(QPalette::Window);
    seen.textColour = box->palette().color(QPalette::WindowText);
    seen.mainButtonEnabled = control<QPushButton>(form, "btnGet")->isEnabled();
    return seen;
}

void verifyToolWindowWithoutTitle(const Seen& seen) {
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

class NoticesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savedNoticeNamesTheFileAndClosesAtOnceOnOk();
    void stopNoticeLastsItsTimeThenEnablesTheMainButton();

private:
    std::unique_ptr<MainWindow> m_form;
};

void NoticesTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    configureApplication(*qApp);
}

void NoticesTest::init() {
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void NoticesTest::cleanup() {
    m_form.reset();
}

void NoticesTest::savedNoticeNamesTheFileAndClosesAtOnceOnOk() {
    Seen seen;
    QElapsedTimer sinceOk;
    apptest::whenShown(m_form.get(), QStringLiteral("BoxConfirmSav"), [&](QWidget* box) {
        seen = look(box, *m_form);
        sinceOk.start();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    m_form->showSavedNotice(QStringLiteral("GED_15-12-24_10-30-12"),
                            ResultFolder{QStringLiteral("/srv/arbres/"), ResultFolder::Place::ProgramFolder});

    QVERIFY(sinceOk.isValid());
    // Left alone it waits some 20 seconds; after OK only the empty remaining steps run.
    QVERIFY2(sinceOk.elapsed() < 5000, qPrintable(QString::number(sinceOk.elapsed())));
    QCOMPARE(seen.size, QSize(500, 210));
    QCOMPARE(seen.buttons, QList<QRect>{QRect(212, 130, 75, 25)});
    QVERIFY(seen.hasIcon);
    QCOMPARE(seen.background, QColor(0, 0, 128));
    QCOMPARE(seen.textColour, QColor(255, 255, 0));
    QCOMPARE(seen.text, QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS\n\n"
                                       "Le fichier nommé GED_15-12-24_10-30-12 vient d'être déposé dans le\n"
                                       "même dossier que ce programme :\n\n"
                                       "/srv/arbres/"));
    verifyToolWindowWithoutTitle(seen);
    // Hidden at once, disposed of once control is back in the event loop.
    if (const QWidget* box = seen.box.data(); box != nullptr) {
        QVERIFY(box->isHidden());
    }
    QTRY_VERIFY(seen.box.isNull());
}

void NoticesTest::stopNoticeLastsItsTimeThenEnablesTheMainButton() {
    auto* big = control<QPushButton>(*m_form, "btnGet");
    big->setEnabled(false);
    Seen seen;
    QElapsedTimer sinceShown;
    apptest::whenShown(m_form.get(), QStringLiteral("BoxConfirmStop"), [&](QWidget* box) {
        seen = look(box, *m_form);
        sinceShown.start();
    });
    QElapsedTimer sinceCalled;
    sinceCalled.start();
    m_form->showStoppedNotice();

    // 51 steps of 20 ms: the wait is not cut short.
    QVERIFY(sinceShown.isValid());
    QVERIFY2(sinceCalled.elapsed() >= 1000, qPrintable(QString::number(sinceCalled.elapsed())));
    QVERIFY(seen.box);
    QCOMPARE(seen.text, QStringLiteral("Le traitement est stoppé"));
    QCOMPARE(seen.size.height(), 80);
    QVERIFY(seen.size.width() > 0);
    QVERIFY(seen.buttons.isEmpty());
    QVERIFY(!seen.hasIcon);
    QVERIFY(!seen.mainButtonEnabled);
    verifyToolWindowWithoutTitle(seen);
    QVERIFY(big->isEnabled());
    QVERIFY(!seen.box->isVisible());
    QTRY_VERIFY(seen.box.isNull());
}

QTEST_MAIN(NoticesTest)
#include "tst_notices.moc"
