#pragma once

#include <QMainWindow>
#include <QString>

#include "app/RunController.h"

class QFileDialog;
class QMimeData;
class QLabel;
class QLineEdit;
class QProgressBar;
class EnterClickButton;
class MultiLineButton;
class NoticeSounds;
class SecondsCounter;

// The program's main window: the big button that picks a GEDCOM file and runs the name swap on
// it, the progress of the run, the seconds counter, the stop button, the chosen path and the
// summary of the last run, and the menu of the information windows. The run itself is the
// RunController's; the window shows what it tells.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(const RunSettings& settings = {}, QWidget* parent = nullptr);

public Q_SLOTS:
    // The big button: choose a file in the dialog, then run on it.
    void chooseSourceAndRun();
    // The file chosen in the dialog, given on the command line or dropped on the window: the next
    // dialog opens in its folder, and the run starts on it at once.
    void openSource(const QString& sourcePath);
    // The same once the window is on screen, so that the run is seen from its start: for a file
    // named on the command line.
    void openSourceOnceShown(const QString& sourcePath);
    // A run on `sourcePath`, as after choosing it: returns when the run and its notice are over.
    void startRun(const QString& sourcePath);

    void openAbout();
    void openCredits();
    void openLicence();
    void openPublisherSite();

    // The notice of a saved result, naming the file and the folder it is in.
    void showSavedNotice(const QString& fileName, const ResultFolder& folder);
    // The notice of a stopped run; the main button is enabled again when it ends.
    void showStoppedNotice();
    // OK of a saved-file notice: the rest of the wait of every such notice passes at once.
    void endNoticeWait();

Q_SIGNALS:
    void noticeWaitEnded();

private:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void createControls();
    void createMenu();
    [[nodiscard]] QString chooseSource();
    [[nodiscard]] QString droppableSource(const QMimeData* dropped) const;
    void showWhereResultsGo();

    void showRunDisplay();
    void hideRunDisplay();
    void showLineCount(quint64 lineCount);
    void showProgress(quint64 lineIndex);
    void showSavedRun(const SavedRun& result);
    void showStoppedRun();
    void showFailedRun(const QString& message);
    void setSummary(const QString& text);
    template <typename Dialog, typename... Arguments>
    void showInformationWindow(Arguments&&... arguments);

    RunController* m_run;
    NoticeSounds* m_sounds = nullptr;
    SecondsCounter* m_counter = nullptr;
    bool m_centred = false;
    int m_activeRuns = 0;           // runs under way, nested ones included, notices until they end
    bool m_closeRequested = false;  // closing waits until no run is under way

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
