#pragma once

#include <cstdint>

#include <QMainWindow>
#include <QString>

class QAction;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTimer;
class MultiLineButton;
class NoticeSounds;

// The program's main window: the big button that picks a GEDCOM file and runs the name swap on
// it, the progress of the run, the seconds counter, the stop button, the chosen path and the
// summary of the last run, and the menu of the information windows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The folder the results are saved in: the program's own folder. Tests point it elsewhere.
    [[nodiscard]] QString outputFolder() const;
    void setOutputFolder(const QString& folder);

public Q_SLOTS:
    // Click of btnGet: choose the file, then run on it.
    void Ouvrir_Fichier_Source();
    // One run over the file chosen in OpenDlg, up to its notice.
    void Traitement_GEDCOM();
    void btnStopClick();
    void TimerSecTimer();
    void LesditionsMoraquineClick();
    void MMabouClick();
    void MMcreditsClick();
    void MMLicenceClick();

    // The notice of a saved result, naming the file by the stamp it carries.
    void BoxConfirmSav(const QString& stamp);
    // The notice of a stopped run; btnGet is enabled again when it ends.
    void BoxConfirmStop();
    // OK of the saved-file notice: the rest of its wait passes at once.
    void RAZ_TimerCMDialog();

private:
    void FormCreate();
    void FormShow();
    void FormKeyPress(QChar& key);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void createControls();
    void createMenu();
    void hideRunDisplay();
    void setSummary(const QString& text);
    template <typename Window>
    void showInformationWindow();

    // Shared with the notices and the run, in this order, all 0 at creation.
    std::uint8_t m_noticeDelay = 0;       // ms per wait step of the saved-file notice
    std::uint16_t m_stopNoticeDelay = 0;  // ms per wait step of the stop notice
    std::uint8_t m_stopFlag = 0;          // 1 once the user asked to stop

    QString m_outputFolder;
    bool m_centred = false;
    NoticeSounds* m_sounds = nullptr;

    QLabel* lblProgressBar = nullptr;
    QLabel* lblTempsTrait = nullptr;
    QLabel* lblSecondes = nullptr;
    QLabel* lblNbrTotalLinesD = nullptr;
    QLineEdit* EdtConv = nullptr;
    MultiLineButton* btnGet = nullptr;
    QProgressBar* ProgBarSecondes = nullptr;
    QPushButton* btnStop = nullptr;
    QFileDialog* OpenDlg = nullptr;
    QTimer* TimerSec = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuInfos = nullptr;
    QAction* MMabou = nullptr;
    QAction* MMcredits = nullptr;
    QAction* MMLicence = nullptr;
    QAction* LesditionsMoraquine = nullptr;
};
