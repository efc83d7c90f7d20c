#include "app/MainWindow.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "app/HintTimingStyle.h"
#include "app/LocaleFigures.h"
#include "app/MultiLineButton.h"
#include "app/NoticeBox.h"
#include "app/NoticeSounds.h"
#include "app/NoticeTexts.h"
#include "app/WindowFonts.h"
#include "app/WindowRunObserver.h"
#include "config/QuintolaneVersion.h"
#include "core/NameSwapRun.h"
#include "core/TextHelpers.h"
#include "windows/AboutDialog.h"
#include "windows/CreditsDialog.h"
#include "windows/LicenceDialog.h"

namespace {

constexpr int kSavedNoticeSteps = 1001;
constexpr int kStopNoticeSteps = 51;
constexpr std::uint8_t kNoticeStepMilliseconds = 20;
constexpr int kHintMilliseconds = 15000;

const QString kErrorTitle = QStringLiteral("Quintolane");

std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString withTrailingSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_outputFolder(QString::fromStdString(quintolane::programFolder())) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quintolane v" QUINTOLANE_VERSION));
    setFont(windowFont(11));
    createControls();
    createMenu();
    m_sounds = new NoticeSounds(this);
    // The client area keeps its size: no resizing, no maximising.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

QString MainWindow::outputFolder() const {
    return m_outputFolder;
}

void MainWindow::setOutputFolder(const QString& folder) {
    const QString normalised = withTrailingSeparator(folder);
    if (normalised == m_outputFolder) {
        return;
    }
    m_outputFolder = normalised;
}

void MainWindow::createControls() {
    auto* client = named(new QWidget(this), "client");
    client->setFixedSize(690, 287);
    setCentralWidget(client);

    // Created in this order: later controls lie above earlier ones.
    lblProgressBar = named(new QLabel(QStringLiteral("lblProgressBar"), client), "lblProgressBar");
    lblProgressBar->setGeometry(152, 6, 90, 16);
    lblProgressBar->setFont(windowFont(13));
    lblProgressBar->hide();

    lblTempsTrait = named(new QLabel(client), "lblTempsTrait");
    lblTempsTrait->setGeometry(299, 48, 30, 13);
    lblTempsTrait->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lblSecondes = named(new QLabel(QStringLiteral("secondes"), client), "lblSecondes");
    lblSecondes->setGeometry(323, 48, 58, 13);

    lblNbrTotalLinesD = named(new QLabel(client), "lblNbrTotalLinesD");
    lblNbrTotalLinesD->setGeometry(192, 237, 3, 16);
    lblNbrTotalLinesD->setFont(windowFont(13));

    EdtConv = named(new QLineEdit(client), "EdtConv");
    EdtConv->setGeometry(17, 258, 657, 21);
    EdtConv->setReadOnly(true);

    btnGet = named(new MultiLineButton(client), "btnGet");
    btnGet->setGeometry(17, 80, 657, 105);
    btnGet->setFont(windowFont(11));
    btnGet->setCaptionColour(QColor(0, 0, 128));
    btnGet->setToolTip(QStringLiteral("Clic ici pour ouvrir un fichier..."));
    connect(btnGet, &QPushButton::clicked, this, &MainWindow::Ouvrir_Fichier_Source);

    ProgBarSecondes = named(new QProgressBar(client), "ProgBarSecondes");
    ProgBarSecondes->setGeometry(17, 28, 657, 17);
    ProgBarSecondes->setOrientation(Qt::Horizontal);
    // The caption laid over the bar says what is going on; the bar draws no text of its own.
    ProgBarSecondes->setTextVisible(false);
    ProgBarSecondes->hide();

    btnStop = named(new QPushButton(QStringLiteral("Stoppez ce traitement"), client), "btnStop");
    btnStop->setGeometry(285, 192, 121, 25);
    connect(btnStop, &QPushButton::clicked, this, &MainWindow::btnStopClick);

    setTabOrder(EdtConv, btnGet);
    setTabOrder(btnGet, ProgBarSecondes);
    setTabOrder(ProgBarSecondes, btnStop);

    OpenDlg = named(new QFileDialog(this), "OpenDlg");
    // Qt's own dialog, the same on every desktop, speaks French with the translations loaded.
    OpenDlg->setOption(QFileDialog::DontUseNativeDialog);
    OpenDlg->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: the run then says why it cannot read it.
    OpenDlg->setFileMode(QFileDialog::AnyFile);

    TimerSec = named(new QTimer(this), "TimerSec");
    TimerSec->setInterval(1000);
    connect(TimerSec, &QTimer::timeout, this, &MainWindow::TimerSecTimer);
}

void MainWindow::createMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);
    MenuInfos = named(MainMenu1->addMenu(QStringLiteral("Infos")), "MenuInfos");
    MMabou = named(MenuInfos->addAction(QStringLiteral("A propos...")), "MMabou");
    MMcredits = named(MenuInfos->addAction(QStringLiteral("Remerciements")), "MMcredits");
    MMLicence = named(MenuInfos->addAction(QStringLiteral("Licence")), "MMLicence");
    LesditionsMoraquine = named(MenuInfos->addAction(QStringLiteral("Les Éditions Moraquine")), "LesditionsMoraquine");
    connect(MMabou, &QAction::triggered, this, &MainWindow::MMabouClick);
    connect(MMcredits, &QAction::triggered, this, &MainWindow::MMcreditsClick);
    connect(MMLicence, &QAction::triggered, this, &MainWindow::MMLicenceClick);
    connect(LesditionsMoraquine, &QAction::triggered, this, &MainWindow::LesditionsMoraquineClick);
}

void MainWindow::FormCreate() {
    TimerSec->stop();
    lblSecondes->hide();
    m_stopFlag = 0;
    btnStop->hide();
    btnGet->setCaption(
        QStringLiteral("Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
                       "Ensuite le traitement et l'enregistrement seront automatiques.\n\n"
                       "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce programme)"));
}

void MainWindow::FormShow() {
    // Hints show at once, stay 15 seconds, on a very light cyan.
    if (qobject_cast<HintTimingStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
    }
    btnGet->setToolTipDuration(kHintMilliseconds);
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor(240, 255, 255));
    QToolTip::setPalette(hints);
}

void MainWindow::FormKeyPress(QChar& key) {
    if (key == QChar(27)) {
        close();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_centred && screen() != nullptr) {
        m_centred = true;
        const QRect area = screen()->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    FormShow();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    QChar key =
        event->key() == Qt::Key_Escape ? QChar(27) : (event->text().isEmpty() ? QChar() : event->text().front());
    FormKeyPress(key);
    QMainWindow::keyPressEvent(event);
}

void MainWindow::btnStopClick() {
    m_stopFlag = 1;
}

void MainWindow::TimerSecTimer() {
    bool valid = false;
    qint64 seconds = lblTempsTrait->text().toLongLong(&valid);
    if (!valid) {
        seconds = 1;
    }
    if (seconds < 1) {
        TimerSec->stop();
        return;
    }
    lblTempsTrait->setText(QString::number(seconds + 1));
}

void MainWindow::LesditionsMoraquineClick() {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(QUINTOLANE_PUBLISHER_URL)));
}

template <typename Window>
void MainWindow::showInformationWindow() {
    QPointer<Window> window = new Window(this);
    const auto dispose = qScopeGuard([window] {
        if (window) {
            window->deleteLater();
        }
    });
    try {
        window->exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, kErrorTitle, QString::fromUtf8(error.what()));
    }
}

void MainWindow::MMabouClick() {
    showInformationWindow<AboutDialog>();
}

void MainWindow::MMcreditsClick() {
    showInformationWindow<CreditsDialog>();
}

void MainWindow::MMLicenceClick() {
    showInformationWindow<LicenceDialog>();
}

void MainWindow::Ouvrir_Fichier_Source() {
    m_stopFlag = 0;
    OpenDlg->setWindowTitle(QStringLiteral("Ouvrir le document souhaité"));
    const QStringList filters = {QStringLiteral("Fichier GEDCOM  (*.ged)"),
                                 QStringLiteral("Fichier simple texte (*.txt)"),
                                 QStringLiteral("Tous les fichiers (*.*)")};
    OpenDlg->setNameFilters(filters);
    OpenDlg->selectNameFilter(filters.front());
    OpenDlg->setDefaultSuffix(QStringLiteral("GED"));
    const QString workingFolder = QDir::currentPath();
    OpenDlg->setDirectory(workingFolder);
    if (workingFolder.isEmpty()) {
        return;
    }
    const int answer = OpenDlg->exec();
    // A name typed and confirmed with Enter can leave the name field's completion list open on
    // its own once the dialog is gone; the run would then show it over the window.
    for (QCompleter* completer : OpenDlg->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr) {
            completer->popup()->hide();
        }
    }
    if (answer != QDialog::Accepted) {
        return;
    }
    const QString chosen = OpenDlg->selectedFiles().value(0);
    if (chosen.isEmpty()) {
        return;
    }
    // The next dialog opens where this file was found.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());

    btnGet->setEnabled(false);
    lblTempsTrait->clear();
    btnStop->show();
    EdtConv->setText(QDir::toNativeSeparators(chosen));
    Traitement_GEDCOM();
}

void MainWindow::Traitement_GEDCOM() {
    const QString source = OpenDlg->selectedFiles().value(0);
    lblSecondes->show();
    TimerSec->start();
    ProgBarSecondes->show();
    lblProgressBar->show();
    setSummary(QString());
    // Drawn now, without serving any event, so that the window shows the run while the file loads
    // rather than what the file dialog left on the screen.
    repaint();

    const LocaleFigures figures = localeFigures(QLocale::system());
    WindowRunObserver observer(*ProgBarSecondes, *lblProgressBar, figures.thousandsSeparator, m_stopFlag);
    quintolane::RunResult result;
    try {
        result = quintolane::runNameSwap(localPath(source),
                                         quintolane::OutputChoice::stampedIn(localPath(m_outputFolder)), observer);
    } catch (const std::exception& error) {
        // Nothing was written; say why, then give the window back to the user.
        QMessageBox::critical(this, kErrorTitle, QString::fromUtf8(error.what()));
        hideRunDisplay();
        btnGet->setEnabled(true);
        return;
    }

    if (result.end == quintolane::RunResult::End::Stopped) {
        hideRunDisplay();
        BoxConfirmStop();
        return;
    }
    const std::string count =
        quintolane::groupThousands(static_cast<std::int64_t>(result.lineCount), figures.thousandsSeparator);
    setSummary(QString::fromStdString(count) + QStringLiteral(" lignes traitées en ") +
               QString::fromStdString(quintolane::formatDuration(result.elapsedMilliseconds, figures.longTime)));
    hideRunDisplay();
    btnGet->setEnabled(true);
    BoxConfirmSav(QString::fromStdString(result.stamp));
}

void MainWindow::hideRunDisplay() {
    TimerSec->stop();
    lblSecondes->hide();
    lblTempsTrait->clear();
    ProgBarSecondes->hide();
    lblProgressBar->hide();
    btnStop->hide();
}

void MainWindow::setSummary(const QString& text) {
    lblNbrTotalLinesD->setText(text);
    // The summary line grows with its text from its left edge.
    lblNbrTotalLinesD->resize(std::max(3, lblNbrTotalLinesD->sizeHint().width()), 16);
}

void MainWindow::BoxConfirmSav(const QString& stamp) {
    m_sounds->playSaved();
    QPointer<NoticeBox> box = new NoticeBox(this, NoticeBox::Kind::Information, savedNoticeText(stamp, m_outputFolder));
    box->setObjectName(QStringLiteral("BoxConfirmSav"));
    box->resize(500, 210);
    box->setColours(QColor(0, 0, 128), QColor(255, 255, 0));
    auto* ok = named(new QPushButton(QStringLiteral("OK"), box), "OK");
    ok->resize(75, 25);
    ok->move((box->width() - ok->width()) / 2, 130);
    m_noticeDelay = kNoticeStepMilliseconds;
    connect(ok, &QPushButton::clicked, this, &MainWindow::RAZ_TimerCMDialog);
    box->centreOnScreen();
    box->show();

    const auto dispose = qScopeGuard([box] {
        if (box) {
            box->hide();
            box->deleteLater();
        }
    });
    QCoreApplication::processEvents();
    // The delay is read anew at every step, so OK ends the wait within one step.
    for (int step = 0; step < kSavedNoticeSteps; ++step) {
        QThread::msleep(m_noticeDelay);
        QCoreApplication::processEvents();
    }
}

void MainWindow::BoxConfirmStop() {
    m_sounds->playStopped();
    {
        QPointer<NoticeBox> box = new NoticeBox(this, NoticeBox::Kind::Custom, QString::fromUtf16(kStopNoticeText));
        box->setObjectName(QStringLiteral("BoxConfirmStop"));
        // Centred for the size its text gives it; the lower height keeps that top edge.
        box->centreOnScreen();
        box->resize(box->width(), 80);
        box->show();
        m_stopNoticeDelay = kNoticeStepMilliseconds;

        const auto dispose = qScopeGuard([box] {
            if (box) {
                box->hide();
                box->deleteLater();
            }
        });
        QCoreApplication::processEvents();
        for (int step = 0; step < kStopNoticeSteps; ++step) {
            QThread::msleep(m_stopNoticeDelay);
            QCoreApplication::processEvents();
        }
    }
    btnGet->setEnabled(true);
}

void MainWindow::RAZ_TimerCMDialog() {
    m_noticeDelay = 0;
}
