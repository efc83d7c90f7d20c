// Qt Test under Wine: a window is exposed, a click reaches a button, text has glyphs to measure,
// a local socket carries bytes, and a timer fires, each waited for on its condition.
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowIsExposed() {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void clickReachesButton() {
        QPushButton button(QStringLiteral("Cliquez"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy clicked(&button, &QPushButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void textHasWidth() {
        QLabel label(QStringLiteral("Généalogie"));
        QVERIFY(label.fontMetrics().horizontalAdvance(label.text()) > 20);
    }

    void localSocketCarriesBytes() {
        const QString name = QStringLiteral("tst-window-%1").arg(QCoreApplication::applicationPid());
        QLocalServer server;
        QVERIFY(server.listen(name));
        QLocalSocket client;
        client.connectToServer(name);
        QTRY_VERIFY(server.hasPendingConnections());
        QLocalSocket* peer = server.nextPendingConnection();
        client.write("bonjour");
        QTRY_COMPARE(peer->bytesAvailable(), qint64(7));
        QCOMPARE(peer->readAll(), QByteArray("bonjour"));
    }

    void timerFires() {
        QTimer timer;
        timer.setSingleShot(true);
        QSignalSpy fired(&timer, &QTimer::timeout);
        timer.start(10);
        QTRY_COMPARE(fired.count(), 1);
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
