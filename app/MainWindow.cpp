#include "app/MainWindow.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CaptionFit.h"
#include "app/EnterClickButton.h"
#include "app/MessageBox.h"
#include "app/MultiLineButton.h"
#include "app/NoticeBox.h"
#include "app/NoticeSounds.h"
#include "app/QtLocaleFigures.h"
#include "app/RunNotices.h"
#include "app/SecondsCounter.h"
#include "app/WindowFonts.h"
#include "config/QuintolaneVersion.h"
#include "core/SystemErrorText.h"
#include "core/TextHelpers.h"
#include "windows/AboutDialog.h"
#include "windows/InfoSettings.h"
#include "windows/SystemFigures.h"
#include "windows/TextInfoDialog.h"

namespace {

constexpr int kHintMilliseconds = 15000;

const QString kErrorTitle = QStringLiteral("Quintolane");

template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

const QString kAllFilesFilter = QStringLiteral("Tous les fichiers (*.*)");

QString chooseButtonCaption(bool besideTheProgram) {
    return QStringLiteral(
               "Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
               "Ensuite le traitement et l'enregistrement seront automatiques.\n\n") +
           (besideTheProgram ? QStringLiteral("(Un nouveau fichier horodaté sera enregistré dans le même dossier "
                                              "que l'exe de ce programme)")
                             : QStringLiteral("(Un nouveau fichier horodaté sera enregistré dans le même dossier "
                                              "que le fichier choisi)"));
}

// A name typed without extension means a GEDCOM file: "arbre" finds arbre.ged, or arbre.GED when
// only that one exists; a file of exactly that name, chosen among all files, stays as it is.
QString withDefaultExtension(const QString& chosen) {
    const QFileInfo typed(chosen);
    if (typed.fileName().contains(u'.') || typed.isFile()) {
        return chosen;
    }
    const QString lower = chosen + QStringLiteral(".ged");
    const QString upper = chosen + QStringLiteral(".GED");
    return !QFileInfo::exists(lower) && QFileInfo::exists(upper) ? upper : lower;
}

// The bar counts in 32 bits.
int barValue(quint64 value) {
    return static_cast<int>(std::min<quint64>(value, std::numeric_limits<int>::max()));
}

}  // namespace

MainWindow::MainWindow(const RunSettings& settings, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_run(new RunController(settings, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quintolane v" QUINTOLANE_VERSION));
    setFont(windowFont(11));
    createControls();
    createMenu();
    m_sounds = new NoticeSounds(this);
    // The client area keeps its size: no resizing, no maximising.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_chooseButton, &QPushButton::clicked, this, &MainWindow::chooseSourceAndRun);
    connect(m_stopButton, &QPushButton::clicked, m_run, &RunController::requestStop);
    connect(m_run, &RunController::started, this, &MainWindow::showLineCount);
    connect(m_run, &RunController::progressed, this, &MainWindow::showProgress);
    connect(m_run, &RunController::unpacking, this, [this](quint64 done, quint64 total) {
        showStep(QStringLiteral("Décompression de gedcom.ged, merci de patienter..."), done, total);
    });
    connect(m_run, &RunController::packing, this, [this](quint64 done, quint64 total) {
        showStep(QStringLiteral("Écriture de l'archive, merci de patienter..."), done, total);
    });
    connect(m_run, &RunController::finished, this, &MainWindow::showSavedRun);
    connect(m_run, &RunController::stopped, this, &MainWindow::showStoppedRun);
    connect(m_run, &RunController::failed, this, &MainWindow::showFailedRun);
    connect(m_fileDialog, &QDialog::finished, this, &MainWindow::takeChosenSource);
}

void MainWindow::createControls() {
    auto* client = named(new QWidget(this), "client");
    client->setFixedSize(690, 287);
    setCentralWidget(client);

    // Created in this order: later controls lie above earlier ones.
    m_progressCaption = named(new QLabel(QStringLiteral("lblProgressBar"), client), "lblProgressBar");
    m_progressCaption->setFont(windowFont(13));
    m_progressCaption->hide();

    m_counterDisplay = named(new QLabel(client), "lblTempsTrait");
    m_counterDisplay->setGeometry(299, 48, 30, 13);
    m_counterDisplay->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_counter = new SecondsCounter(m_counterDisplay, this);

    m_secondsWord = named(new QLabel(QStringLiteral("secondes"), client), "lblSecondes");
    m_secondsWord->setGeometry(323, 48, 58, 13);
    m_secondsWord->hide();

    m_summary = named(new QLabel(client), "lblNbrTotalLinesD");
    m_summary->setGeometry(192, 237, 3, 16);
    m_summary->setFont(windowFont(13));

    m_pathField = named(new QLineEdit(client), "EdtConv");
    m_pathField->setGeometry(17, 258, 657, 21);
    m_pathField->setReadOnly(true);

    m_chooseButton = named(new MultiLineButton(client), "btnGet");
    m_chooseButton->setGeometry(17, 80, 657, 105);
    m_chooseButton->setFont(windowFont(11));
    m_chooseButton->setCaptionColour(QColor(0, 0, 128));
    m_chooseButton->setToolTip(QStringLiteral("Clic ici pour ouvrir un fichier..."));
    m_chooseButton->setToolTipDuration(kHintMilliseconds);
    m_chooseButton->setCaption(
        QStringLiteral("Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
                       "Ensuite le traitement et l'enregistrement seront automatiques.\n\n"
                       "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce programme)"));

    m_progressBar = named(new QProgressBar(client), "ProgBarSecondes");
    m_progressBar->setGeometry(17, 28, 657, 17);
    m_progressBar->setOrientation(Qt::Horizontal);
    // The caption laid over the bar says what is going on; the bar draws no text of its own.
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    // The caption lies over the bar, filling it, centred, and lets the bar show through.
    m_progressCaption->setParent(m_progressBar);
    m_progressCaption->setAutoFillBackground(false);
    m_progressCaption->setAttribute(Qt::WA_TranslucentBackground);
    m_progressCaption->setAlignment(Qt::AlignCenter);
    auto* overlay = new QVBoxLayout(m_progressBar);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(m_progressCaption);

    m_stopButton = named(new EnterClickButton(QStringLiteral("Stoppez ce traitement"), client), "btnStop");
    m_stopButton->setGeometry(285, 192, 121, 25);
    fitCaptionToButton(*m_stopButton);
    m_stopButton->hide();

    setTabOrder(m_pathField, m_chooseButton);
    setTabOrder(m_chooseButton, m_progressBar);
    setTabOrder(m_progressBar, m_stopButton);

    m_fileDialog = named(new QFileDialog(this), "OpenDlg");
    // Qt's own dialog, the same on every desktop, speaks French with the translations loaded.
    m_fileDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name need not exist: the run then says why it cannot read it.
    m_fileDialog->setFileMode(QFileDialog::AnyFile);
    // The pattern *.* of "all files" needs a dot on this system: the list shows every file instead.
    connect(m_fileDialog, &QFileDialog::filterSelected, m_fileDialog, [this](const QString& filter) {
        if (filter == kAllFilesFilter) {
            if (auto* files = m_fileDialog->findChild<QFileSystemModel*>()) {
                files->setNameFilters({QStringLiteral("*")});
            }
        }
    });

    showWhereResultsGo();
    setAcceptDrops(true);
}

void MainWindow::showWhereResultsGo() {
    m_chooseButton->setCaption(chooseButtonCaption(m_run->savesBesideTheProgram()));
}

void MainWindow::createMenu() {
    auto* bar = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(bar);
    auto* infos = named(bar->addMenu(QStringLiteral("Infos")), "MenuInfos");
    const auto item = [infos, this](const QString& caption, const char* name, void (MainWindow::*open)()) {
        QAction* action = named(infos->addAction(caption), name);
        connect(action, &QAction::triggered, this, open);
    };
    item(QStringLiteral("A propos..."), "MMabou", &MainWindow::openAbout);
    item(QStringLiteral("Remerciements"), "MMcredits", &MainWindow::openCredits);
    item(QStringLiteral("Licence"), "MMLicence", &MainWindow::openLicence);
    item(info::publisherName(), "LesditionsMoraquine", &MainWindow::openPublisherSite);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_centred && screen() != nullptr) {
        m_centred = true;
        const QRect area = screen()->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the focused control left alone come here: Escape closes the window, and the program.
    if (event->key() == Qt::Key_Escape) {
        close();
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing during a run only marks the program as ending: the window stays until the run and
    // its notice are over.
    if (busy()) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

QString MainWindow::droppableSource(const QMimeData* dropped) const {
    // One local file, dropped while the window waits for one, as the main button would.
    if (dropped == nullptr || !dropped->hasUrls() || dropped->urls().size() != 1 || !m_chooseButton->isEnabled()) {
        return {};
    }
    const QUrl url = dropped->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (droppableSource(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (droppableSource(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString source = droppableSource(event->mimeData());
    if (source.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The run starts once the drop is over, so that the program the file came from is not kept
    // waiting for the whole run.
    QTimer::singleShot(0, this, [this, source] {
        if (m_chooseButton->isEnabled()) {
            openSource(source);
        }
    });
}

void MainWindow::openPublisherSite() {
    QDesktopServices::openUrl(QUrl(info::publisherUrl()));
}

void MainWindow::showInformationWindow(const std::function<QDialog*()>& make) {
    try {
        QDialog* window = make();
        window->setWindowModality(Qt::ApplicationModal);
        // Disposed of once control is back in the event loop.
        connect(window, &QDialog::finished, window, &QObject::deleteLater);
        window->show();
    } catch (const std::exception& error) {
        MessageBox::critical(this, kErrorTitle, QString::fromStdString(quintolane::errorText(error)));
    }
}

void MainWindow::openAbout() {
    showInformationWindow([this] { return new AboutDialog(this, readSystemFigures()); });
}

void MainWindow::openCredits() {
    showInformationWindow([this] { return makeCreditsWindow(this); });
}

void MainWindow::openLicence() {
    showInformationWindow([this] { return makeLicenceWindow(this); });
}

void MainWindow::chooseSourceAndRun() {
    if (m_fileDialog->isVisible() || m_run->isRunning()) {
        return;
    }
    m_fileDialog->setWindowTitle(QStringLiteral("Ouvrir le document souhaité"));
    const QStringList filters = {QStringLiteral("Fichier GEDCOM  (*.ged)"),
                                 QStringLiteral("Fichier simple texte (*.txt)"), kAllFilesFilter,
                                 QStringLiteral("Archive GEDZIP (*.gdz)")};
    m_fileDialog->setNameFilters(filters);
    m_fileDialog->selectNameFilter(filters.front());
    // The default extension is given by withDefaultExtension(): the dialog's own would add it in
    // capitals to any name without a dot, even to a file chosen in the list.
    m_fileDialog->setDefaultSuffix(QString());
    const QString workingFolder = QDir::currentPath();
    m_fileDialog->setDirectory(workingFolder);
    if (workingFolder.isEmpty()) {
        return;
    }
    m_fileDialog->setWindowModality(Qt::ApplicationModal);
    m_fileDialog->show();
}

void MainWindow::takeChosenSource(int answer) {
    // A name typed and confirmed with Enter can leave the name field's completion list open on
    // its own once the dialog is gone; the run would then show it over the window.
    for (QCompleter* completer : m_fileDialog->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr) {
            completer->popup()->hide();
        }
    }
    if (answer != QDialog::Accepted) {
        return;
    }
    const QString chosen = m_fileDialog->selectedFiles().value(0);
    if (!chosen.isEmpty()) {
        openSource(withDefaultExtension(chosen));
    }
}

void MainWindow::openSource(const QString& sourcePath) {
    const QString absolute = QFileInfo(sourcePath).absoluteFilePath();
    // The next dialog opens where this file was found.
    QDir::setCurrent(QFileInfo(absolute).absolutePath());
    startRun(absolute);
}

void MainWindow::openSourceOnceShown(const QString& sourcePath) {
    QTimer::singleShot(0, this, [this, sourcePath] { openSource(sourcePath); });
}

void MainWindow::startRun(const QString& sourcePath) {
    if (m_run->isRunning()) {
        return;
    }
    showWhereResultsGo();
    m_chooseButton->setEnabled(false);
    m_stopButton->show();
    m_pathField->setText(QDir::toNativeSeparators(sourcePath));
    showRunDisplay();
    m_run->start(sourcePath);
}

void MainWindow::showRunDisplay() {
    m_secondsWord->show();
    m_counter->start();
    m_progressBar->show();
    m_progressCaption->show();
    setSummary(QString());
}

void MainWindow::hideRunDisplay() {
    m_counter->stop();
    m_secondsWord->hide();
    m_progressBar->hide();
    m_progressCaption->hide();
    m_stopButton->hide();
}

void MainWindow::showLineCount(quint64 lineCount) {
    m_progressBar->setRange(0, barValue(lineCount - 1));
    const quintolane::LocaleFigures figures = localeFigures(QLocale::system());
    m_progressCaption->setText(QStringLiteral("Traitement en cours de ") +
                               QString::fromStdString(quintolane::groupThousands(static_cast<std::int64_t>(lineCount),
                                                                                 figures.thousandsSeparator)) +
                               QStringLiteral(" lignes, merci de patienter..."));
}

void MainWindow::showProgress(quint64 lineIndex) {
    // setValue repaints the bar, caption included, at once whenever that changes what it draws.
    m_progressBar->setValue(barValue(lineIndex));
}

void MainWindow::showStep(const QString& caption, quint64 done, quint64 total) {
    // A step of an archive's run, in thousandths of its bytes.
    constexpr int kSteps = 1000;
    m_progressBar->setRange(0, kSteps);
    m_progressCaption->setText(caption);
    m_progressBar->setValue(total == 0 ? kSteps
                                       : static_cast<int>(static_cast<double>(std::min(done, total)) * kSteps /
                                                          static_cast<double>(total)));
}

void MainWindow::showSavedRun(const SavedRun& result) {
    setSummary(result.summary);
    hideRunDisplay();
    m_chooseButton->setEnabled(true);
    showSavedNotice(result.fileName, result.folder);
}

void MainWindow::showStoppedRun() {
    hideRunDisplay();
    showStoppedNotice();
}

void MainWindow::showFailedRun(const QString& message) {
    // Nothing was written; say why, then give the window back to the user.
    endingShown();
    MessageBox::critical(this, kErrorTitle, message, [this](MessageBox::Answer) {
        hideRunDisplay();
        m_chooseButton->setEnabled(true);
        endingGone();
    });
}

void MainWindow::setSummary(const QString& text) {
    m_summary->setText(text);
    // The summary line grows with its text from its left edge.
    m_summary->resize(std::max(3, m_summary->sizeHint().width()), 16);
}

void MainWindow::showSavedNotice(const QString& fileName, const ResultFolder& folder) {
    m_sounds->playSaved();
    NoticeBox* box = makeSavedNotice(this, fileName, folder);
    connect(box, &NoticeBox::okClicked, this, &MainWindow::endNoticeWait);
    connect(this, &MainWindow::noticeWaitEnded, box, &NoticeBox::end);
    connect(box, &NoticeBox::ended, this, &MainWindow::endingGone);
    endingShown();
    box->showFor(kSavedNoticeDuration);
}

void MainWindow::showStoppedNotice() {
    m_sounds->playStopped();
    NoticeBox* box = makeStoppedNotice(this);
    connect(box, &NoticeBox::ended, this, [this] {
        m_chooseButton->setEnabled(true);
        endingGone();
    });
    endingShown();
    box->showFor(kStoppedNoticeDuration);
}

void MainWindow::endNoticeWait() {
    Q_EMIT noticeWaitEnded();
}

void MainWindow::endingShown() {
    ++m_endingsShown;
}

void MainWindow::endingGone() {
    --m_endingsShown;
    if (m_closeRequested && !busy()) {
        m_closeRequested = false;
        close();
    }
}

bool MainWindow::busy() const {
    return m_run->isRunning() || m_endingsShown > 0;
}
