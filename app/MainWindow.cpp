#include "app/MainWindow.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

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
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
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
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "app/CaptionFit.h"
#include "app/EnterClickButton.h"
#include "app/LocalPath.h"
#include "app/MainLayout.h"
#include "app/MessageBox.h"
#include "app/MultiLineButton.h"
#include "app/NoticeBox.h"
#include "app/NoticeSounds.h"
#include "app/QtLocaleFigures.h"
#include "app/ReviewDialog.h"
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

// The caption names the folder the results go to: the program's when it can be written; during
// and after a run, the folder that run uses.
QString chooseButtonCaption(const ResultFolder& folder) {
    QString where;
    switch (folder.place) {
        case ResultFolder::Place::ProgramFolder:
            where = QStringLiteral("dans le même dossier que l'exe de ce programme");
            break;
        case ResultFolder::Place::SourceFolder:
            where = QStringLiteral("dans le même dossier que le fichier choisi");
            break;
        case ResultFolder::Place::OtherFolder:
            where = QStringLiteral("dans le dossier ") + QDir::toNativeSeparators(folder.path);
            break;
    }
    return QStringLiteral(
               "Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
               "Ensuite le traitement et l'enregistrement seront automatiques.\n\n"
               "(Un nouveau fichier horodaté sera enregistré ") +
           where + u')';
}

// Before any run: the program's folder when it can be written, else the chosen file's.
ResultFolder firstResultFolder(bool besideTheProgram) {
    return {QString(), besideTheProgram ? ResultFolder::Place::ProgramFolder : ResultFolder::Place::SourceFolder};
}

// Places a file dialog of Qt's own shows in its side bar, besides the computer and home: the
// folders users keep their trees in, where they exist.
QList<QUrl> sidebarPlaces() {
    QList<QUrl> places{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath())};
    for (const auto location :
         {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir(folder) != QDir::home() && QFileInfo(folder).isDir()) {
            places << QUrl::fromLocalFile(folder);
        }
    }
    return places;
}

// Qt's own file dialog, where the desktop has none for Qt, gets room for its places and for its
// columns, which it otherwise cuts ("748…Mio", "gé…OM"); the desktop's dialog has no such parts.
void giveRoomToOwnDialog(QFileDialog& dialog) {
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(details->font());
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("999,99 Mio")) + 24);
        header->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("généalogie GEDCOM")) + 24);
        header->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("Dernière modification")) + 24);
    }
    if (auto* sides = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
        const int places = QFontMetrics(sides->font()).horizontalAdvance(QStringLiteral("Téléchargements")) + 48;
        sides->setSizes({places, std::max(dialog.width() - places, places)});
    }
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

// Local files are taken, at any time, as copies: the program only reads them, and a drag that
// ended as a move would have the file manager remove them.
template <typename DragEvent>
bool takeAsCopy(DragEvent* event, bool anyLocalFile) {
    if (!anyLocalFile || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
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
    // The client area keeps its size, set when the window is first shown: no resizing, no
    // maximising.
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
    connect(m_run, &RunController::reviewed, this, &MainWindow::showReviewedRun);
    connect(m_run, &RunController::stopped, this, &MainWindow::showStoppedRun);
    connect(m_run, &RunController::failed, this, &MainWindow::showFailedRun);
    connect(m_fileDialog, &QDialog::finished, this, &MainWindow::takeChosenSource);
}

void MainWindow::createControls() {
    auto* client = named(new QWidget(this), "client");
    m_client = client;
    setCentralWidget(client);

    // Created in this order: later controls lie above earlier ones.
    m_progressCaption = named(new QLabel(QStringLiteral("lblProgressBar"), client), "lblProgressBar");
    m_progressCaption->setFont(windowFont(13));
    m_progressCaption->hide();

    m_counterDisplay = named(new QLabel(client), "lblTempsTrait");
    m_counterDisplay->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_counter = new SecondsCounter(m_counterDisplay, this);

    m_secondsWord = named(new QLabel(QStringLiteral("secondes"), client), "lblSecondes");
    m_secondsWord->hide();

    m_summary = named(new QLabel(client), "lblNbrTotalLinesD");
    m_summary->resize(3, 16);
    m_summary->setFont(windowFont(13));

    m_pathField = named(new QLineEdit(client), "EdtConv");
    m_pathField->setReadOnly(true);

    m_chooseButton = named(new MultiLineButton(client), "btnGet");
    m_chooseButton->setFont(windowFont(11));
    m_chooseButton->setCaptionColour(QColor(0, 0, 128));
    m_chooseButton->setToolTip(QStringLiteral("Clic ici pour ouvrir un fichier..."));
    m_chooseButton->setToolTipDuration(kHintMilliseconds);
    m_chooseButton->setCaption(
        QStringLiteral("Choisir et valider le nom du fichier en extension GED ou TXT qui ne sera pas modifié.\n\n"
                       "Ensuite le traitement et l'enregistrement seront automatiques.\n\n"
                       "(Un nouveau fichier horodaté sera enregistré dans le même dossier que l'exe de ce programme)"));

    m_progressBar = named(new QProgressBar(client), "ProgBarSecondes");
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
    m_stopButton->resize(121, 25);
    fitCaptionToButton(*m_stopButton);
    m_stopButton->hide();

    setTabOrder(m_pathField, m_chooseButton);
    setTabOrder(m_chooseButton, m_progressBar);
    setTabOrder(m_progressBar, m_stopButton);

    // The desktop's own dialog where Qt has one for it (GTK's, the portal's, KDE's), with its
    // places and columns; Qt's own elsewhere, which gets the usual places and room for its columns.
    m_fileDialog = named(new QFileDialog(this), "OpenDlg");
    m_fileDialog->setSidebarUrls(sidebarPlaces());
    m_fileDialog->resize(800, 500);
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

    placeControls(kLaidOutClientWidth);
    showWhereResultsGo(firstResultFolder(m_run->savesBesideTheProgram()));
    setAcceptDrops(true);
}

void MainWindow::placeControls(int clientWidth) {
    const MainPlaces places = mainPlaces(clientWidth);
    m_client->setFixedSize(std::clamp(clientWidth, kNarrowestClientWidth, kLaidOutClientWidth), kClientHeight);
    m_counterDisplay->setGeometry(places.counter);
    m_secondsWord->setGeometry(places.secondsWord);
    m_summary->move(places.summary);
    m_pathField->setGeometry(places.pathField);
    m_chooseButton->setGeometry(places.chooseButton);
    m_progressBar->setGeometry(places.progressBar);
    m_stopButton->setGeometry(places.stopButton);
}

void MainWindow::showWhereResultsGo(const ResultFolder& folder) {
    m_chooseButton->setCaption(chooseButtonCaption(folder));
}

void MainWindow::createMenu() {
    auto* bar = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(bar);
    auto* file = named(bar->addMenu(QStringLiteral("Fichier")), "MenuFichier");
    QAction* review = named(file->addAction(QStringLiteral("Vérifier avant d'enregistrer…")), "MMVerifier");
    review->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(review, &QAction::triggered, this, &MainWindow::chooseSourceAndReview);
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
    if (!m_placed && screen() != nullptr) {
        m_placed = true;
        fitToScreen();
    }
}

void MainWindow::fitToScreen() {
    // Narrower than laid out where the screen is (a large scale on a small screen), then centred.
    // Before the window manager has framed the window its frame is not known: a thin one is
    // assumed.
    const QRect area = screen()->availableGeometry();
    constexpr int kAssumedFrame = 16;
    const int frame = std::max(frameGeometry().width() - width(), kAssumedFrame);
    const int clientWidth = fittedClientWidth(area.width(), frame);
    if (clientWidth != m_client->width()) {
        placeControls(clientWidth);
        adjustSize();
    }
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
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

QList<QByteArray> MainWindow::droppedFiles(const QMimeData* dropped) {
    QList<QByteArray> files;
    if (dropped == nullptr || !dropped->hasUrls()) {
        return files;
    }
    for (const QUrl& url : dropped->urls()) {
        if (const std::optional<QByteArray> path = localPathOfUrl(url)) {
            files << *path;
        }
    }
    return files;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    (void)takeAsCopy(event, !droppedFiles(event->mimeData()).isEmpty());
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    (void)takeAsCopy(event, !droppedFiles(event->mimeData()).isEmpty());
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QByteArray> files = droppedFiles(event->mimeData());
    if (!takeAsCopy(event, !files.isEmpty())) {
        return;
    }
    // The files are taken once the drop is over, so that the program they came from is not kept
    // waiting.
    QTimer::singleShot(0, this, [this, files] { openLocalFiles(files); });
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
    m_reviewAsked = false;
    openSourceDialog(QStringLiteral("Ouvrir le document souhaité"));
}

void MainWindow::chooseSourceAndReview() {
    if (m_fileDialog->isVisible() || m_run->isRunning() || m_reviewShown) {
        return;
    }
    m_reviewAsked = true;
    openSourceDialog(QStringLiteral("Choisir le document à vérifier"));
}

void MainWindow::openSourceDialog(const QString& title) {
    m_fileDialog->setWindowTitle(title);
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
    giveRoomToOwnDialog(*m_fileDialog);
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
    if (chosen.isEmpty()) {
        return;
    }
    if (!m_reviewAsked) {
        openSource(withDefaultExtension(chosen));
    } else if (m_run->isRunning()) {
        // A file handed over meanwhile has started: its run goes first.
        MessageBox::critical(this, kErrorTitle,
                             QStringLiteral("Un traitement est en cours : vérifiez ce fichier une fois qu'il est "
                                            "terminé."));
    } else {
        RunRequest review;
        review.reviewOnly = true;
        runLocalFile(absoluteLocalPath(localPathOfName(withDefaultExtension(chosen))), review);
    }
}

void MainWindow::openSource(const QString& sourcePath) {
    openLocalFiles({localPathOfName(sourcePath)});
}

void MainWindow::openLocalFiles(const QList<QByteArray>& sourcePaths) {
    const bool startNow = m_waiting.isEmpty() && !m_run->isRunning() && !m_reviewShown;
    for (const QByteArray& path : sourcePaths) {
        // Relative names are taken from the folder current when they come: a run changes it.
        if (!path.isEmpty()) {
            m_waiting << absoluteLocalPath(path);
        }
    }
    if (startNow) {
        startNextWaiting();
    }
}

void MainWindow::openLocalFilesOnceShown(const QList<QByteArray>& sourcePaths) {
    if (sourcePaths.isEmpty()) {
        return;
    }
    QList<QByteArray> absolute;
    for (const QByteArray& path : sourcePaths) {
        absolute << absoluteLocalPath(path);
    }
    QTimer::singleShot(0, this, [this, absolute] { openLocalFiles(absolute); });
}

void MainWindow::openSourceOnceShown(const QString& sourcePath) {
    openLocalFilesOnceShown({localPathOfName(sourcePath)});
}

void MainWindow::startNextWaiting() {
    if (m_waiting.isEmpty() || m_run->isRunning() || m_closeRequested) {
        return;
    }
    runLocalFile(m_waiting.takeFirst());
}

void MainWindow::runLocalFile(const QByteArray& sourcePath, const RunRequest& request) {
    if (m_run->isRunning()) {
        return;
    }
    // The next dialog opens where this file was found.
    std::error_code ignored;
    std::filesystem::current_path(filesystemPath(parentOfLocalPath(sourcePath)), ignored);
    m_chooseButton->setEnabled(false);
    m_stopButton->show();
    m_pathField->setText(shownLocalPath(sourcePath));
    showRunDisplay();
    m_run->start(sourcePath, request);
    showWhereResultsGo(m_run->resultFolder());
}

void MainWindow::startRun(const QString& sourcePath, const RunRequest& request) {
    runLocalFile(localPathOfName(sourcePath), request);
}

void MainWindow::showReviewedRun(const ReviewedFile& file) {
    hideRunDisplay();
    m_chooseButton->setEnabled(true);
    // The review's window ends the review as a notice ends a run: files waiting wait for it.
    m_reviewShown = true;
    endingShown();
    auto* review = new ReviewDialog(file, this);
    review->setWindowModality(Qt::ApplicationModal);
    connect(review, &ReviewDialog::saveChosen, this,
            [this, path = file.sourcePath](const RunRequest& request) { runLocalFile(path, request); });
    connect(review, &QDialog::finished, this, [this, review] {
        review->deleteLater();
        m_reviewShown = false;
        endingGone();
    });
    review->show();
}

void MainWindow::showRunDisplay() {
    // Nothing of the run before shows: the caption says what this run is doing once its file is
    // loaded, and the bar starts empty.
    m_progressCaption->clear();
    m_progressBar->reset();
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
    // Nothing was written: nothing of the run stays on screen behind the box that says why; the
    // window is the user's again once it is answered.
    hideRunDisplay();
    endingShown();
    MessageBox::critical(this, kErrorTitle, message, [this](MessageBox::Answer) {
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
    if (busy()) {
        return;
    }
    if (m_closeRequested) {
        // The files still waiting go with the program.
        m_closeRequested = false;
        m_waiting.clear();
        close();
        return;
    }
    startNextWaiting();
    if (!busy()) {
        Q_EMIT becameIdle();
    }
}

bool MainWindow::busy() const {
    return m_run->isRunning() || m_endingsShown > 0;
}
