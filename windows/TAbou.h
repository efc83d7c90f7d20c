#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
class TBevelPanel;
class TBouton;
class TDLine;
class TLabel3D;

// The about window: name, version and date, the publisher's and the author's links, and a
// snapshot of this machine's memory, processors and system volume, read once when it is made.
class TAbou : public QDialog {
    Q_OBJECT

public:
    explicit TAbou(QWidget* owner);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void FormCreate();
    bool FormKeyPress(const QKeyEvent* event);
    void lblSiteClick();
    void lblEcrireAuteurClick();
    void lblSiteMouseMove();
    void lblEcrireAuteurMouseMove();
    void lblSiteMouseLeave();
    void lblEcrireAuteurMouseLeave();

    TBevelPanel* PnlBack = nullptr;
    TBouton* Bouton1 = nullptr;
    QLabel* Label6 = nullptr;
    TLabel3D* Label3D1 = nullptr;
    QLabel* imgLogo = nullptr;
    TLabel3D* Label3D2 = nullptr;
    QLabel* lblSite = nullptr;
    QLabel* lblEcrireAuteur = nullptr;
    TDLine* DLine1 = nullptr;
    QLabel* lblDevelopedUnder = nullptr;
    TDLine* DLine4 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* PhysMem = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* FreeRes = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* NbrProc = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* RevisProc = nullptr;
    TDLine* DLine2 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* lblCapacite = nullptr;
    QLabel* lblHDDLibre = nullptr;
    QLabel* lblUtilise = nullptr;
};
