#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QString>

#include "app/RunController.h"

class QDialog;
class QFileDialog;
class QMimeData;
class QLabel;
class QWidget;
class QLineEdit;
class QProgressBar;
class EnterClickButton;
class MultiLineButton;
class NoticeSounds;
class SecondsCounter;

// The program's main window: the big button that picks a GEDCOM file and runs the name swap on
// it, the progress of the run, the seconds counter, the stop button, the chosen path and the
// summary of the last run, and the menu of the information windows. The run itself is the
// RunController's, on a thread of its own; the window shows what it tells and never waits: every
// dialog, box and notice it opens returns at once and tells its end by a signal.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const RunSettings& settings = {}, QWidget* parent = nullptr);

public Q_SLOTS:
    // The big button: the file dialog, modal but not blocking; a file chosen in it is run.
    void chooseSourceAndRun();
    // A file chosen in the dialog: run as openLocalFiles() runs files.
    void openSource(const QString& sourcePath);
    // Files given on the command line, dropped on the window or handed over by a later start of
    // the program, spelt as the system spells them (see LocalPath.h): each is run in turn, a
    // relative name from the current folder. With no run under way the first starts at once;
    // every other file waits, each until the notice or error box that ended the run before it
    // has gone, so that every result is announced. The next dialog opens in the folder of the last
    // file run.
    void openLocalFiles(const QList<QByteArray>& sourcePaths);
    // The same once the event loop runs, so that the window is seen before the run starts: for
    // files named on the command line.
    void openLocalFilesOnceShown(const QList<QByteArray>& sourcePaths);
    void openSourceOnceShown(const QString& sourcePath);
    // A run on `sourcePath`, as after choosing it, whatever waits. It goes on by itself: the
    // window shows what it tells and ends it with a notice or an error box. Refused while a run
    // is under way. A request makes it a review, or a run of chosen records (see RunRequest).
    void startRun(const QString& sourcePath, const RunRequest& request = {});
    // "Vérifier avant d'enregistrer…": the file dialog, then a review of the file chosen, shown
    // in a window of its own where the persons to change are chosen before the result is saved.
    void chooseSourceAndReview();
    // The window comes in front of the others, out of the task bar if it was minimised: a later
    // start of the program asked for it.
    void bringToFront();

    // The information windows, modal but not blocking, each disposed of once closed.
    void openAbout();
    void openCredits();
    void openLicence();
    void openPublisherSite();

    // The notice of a saved result, naming the file and the folder it is in.
    void showSavedNotice(const QString& fileName, const ResultFolder& folder);
    // The notice of a stopped run; the main button is enabled again when it ends.
    void showStoppedNotice();
    // OK of a saved-file notice: every saved-file notice still showing ends at once.
    void endNoticeWait();

Q_SIGNALS:
    void noticeWaitEnded();
    // The window has nothing left to do: no run, no notice or error box of one, no file waiting.
    void becameIdle();

private:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void createControls();
    void createMenu();
    void placeControls(int clientWidth);
    void fitToScreen();
    void openSourceDialog(const QString& title);
    void takeChosenSource(int answer);
    void runLocalFile(const QByteArray& sourcePath, const RunRequest& request = {});
    void showReviewedRun(const ReviewedFile& file);
    void startNextWaiting();
    [[nodiscard]] static QList<QByteArray> droppedFiles(const QMimeData* dropped);
    void showWhereResultsGo(const ResultFolder& folder);

    void showRunDisplay();
    void hideRunDisplay();
    void showLineCount(quint64 lineCount);
    void showProgress(quint64 lineIndex);
    void showStep(const QString& caption, quint64 done, quint64 total);
    void showSavedRun(const SavedRun& result);
    void showStoppedRun();
    void showFailedRun(const QString& message);
    void setSummary(const QString& text);
    // A notice or error box that ends a run has been shown, or has gone.
    void endingShown();
    void endingGone();
    // A run is under way, or what ended one is still on screen.
    [[nodiscard]] bool busy() const;
    // The window `make` makes, modal to the program, disposed of once closed.
    void showInformationWindow(const std::function<QDialog*()>& make);

    RunController* m_run;
    NoticeSounds* m_sounds = nullptr;
    SecondsCounter* m_counter = nullptr;
    bool m_placed = false;
    int m_endingsShown = 0;         // notices and error boxes of runs, until they go
    bool m_closeRequested = false;  // closing waits until the window is no longer busy
    QList<QByteArray> m_waiting;    // files to run, in turn
    bool m_reviewAsked = false;     // the file dialog chooses a file to review
    bool m_reviewShown = false;     // a review's window is open: no file waiting starts

    QWidget* m_client = nullptr;
    QLabel* m_progressCaption = nullptr;
    QLabel* m_counterDisplay = nullptr;
    QLabel* m_secondsWord = nullptr;
    QLabel* m_summary = nullptr;
    QLineEdit* m_pathField = nullptr;
    MultiLineButton* m_chooseButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    EnterClickButton* m_stopButton = nullptr;
    QFileDialog* m_fileDialog = nullptr;
};
