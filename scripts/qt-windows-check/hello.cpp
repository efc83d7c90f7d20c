// A window that shows the Windows build of Qt at work: the platform and style plugins, Qt's own
// French texts on the standard buttons, and a local socket round trip (QtNetwork, as a program
// uses to hand its files to an instance already running). With --check it prints what it found
// once its window is on the screen, then ends: 0 when everything is as expected.
#include <cstdio>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

bool localRoundTrip() {
    const QString name = QStringLiteral("qt-windows-check-%1").arg(QCoreApplication::applicationPid());
    QLocalServer server;
    if (!server.listen(name)) {
        return false;
    }
    QLocalSocket client;
    client.connectToServer(name);
    if (!client.waitForConnected(5000) || !server.waitForNewConnection(5000)) {
        return false;
    }
    QLocalSocket* peer = server.nextPendingConnection();
    client.write("bonjour");
    client.flush();
    while (peer->bytesAvailable() < 7 && peer->waitForReadyRead(5000)) {
    }
    return peer->readAll() == "bonjour";
}

QString yesNo(bool value) {
    return value ? QStringLiteral("oui") : QStringLiteral("NON");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool check = application.arguments().contains(QStringLiteral("--check"));

    QTranslator translator;
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool translated =
        translator.load(QStringLiteral("qtbase_fr"), translations) && QApplication::installTranslator(&translator);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt %1 pour Windows").arg(QString::fromLatin1(qVersion())));
    auto* layout = new QVBoxLayout(&window);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    const QString cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
    const bool roundTrip = localRoundTrip();
    const QList<std::pair<QString, bool>> findings = {
        {QStringLiteral("plateforme « %1 »").arg(QGuiApplication::platformName()),
         QGuiApplication::platformName() == QLatin1String("windows")},
        {QStringLiteral("style « %1 »").arg(QApplication::style()->name()),
         QApplication::style()->name() == QLatin1String("windowsvista")},
        {QStringLiteral("textes de Qt en français (%1)").arg(translations), translated && cancelText == "Annuler"},
        {QStringLiteral("connexion locale"), roundTrip},
    };
    bool allGood = true;
    for (const auto& [what, good] : findings) {
        layout->addWidget(new QLabel(QStringLiteral("%1 : %2").arg(what, yesNo(good))));
        allGood = allGood && good;
    }
    layout->addWidget(new QLabel(QStringLiteral("Ceci est un texte accentué : « éèàçœ ».")));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &application, &QApplication::quit);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &application, &QApplication::quit);
    window.show();

    if (!check) {
        return application.exec();
    }
    // The window counts as shown once the system says it is exposed; the wait is bounded.
    auto* poll = new QTimer(&application);
    int polls = 0;
    QObject::connect(poll, &QTimer::timeout, &application, [&] {
        const bool exposed = window.windowHandle() != nullptr && window.windowHandle()->isExposed();
        if (!exposed && ++polls < 200) {
            return;
        }
        poll->stop();
        for (const auto& [what, good] : findings) {
            std::printf("%s : %s\n", qUtf8Printable(what), qUtf8Printable(yesNo(good)));
        }
        std::printf("fenêtre affichée : %s\n", qUtf8Printable(yesNo(exposed)));
        std::fflush(stdout);
        application.exit(allGood && exposed ? 0 : 1);
    });
    poll->start(50);
    return application.exec();
}
