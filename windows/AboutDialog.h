#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
class BevelPanel;
class HoverButton;
class DividerLine;
class Label3D;

// The about window: name, version and date, the publisher's and the author's links, and a
// snapshot of this machine's memory, processors and system volume, read once when it is made.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* owner);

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

    BevelPanel* PnlBack = nullptr;
    HoverButton* Bouton1 = nullptr;
    QLabel* Label6 = nullptr;
    Label3D* Label3D1 = nullptr;
    QLabel* imgLogo = nullptr;
    Label3D* Label3D2 = nullptr;
    QLabel* lblSite = nullptr;
    QLabel* lblEcrireAuteur = nullptr;
    DividerLine* DLine1 = nullptr;
    QLabel* lblDevelopedUnder = nullptr;
    DividerLine* DLine4 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* PhysMem = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* FreeRes = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* NbrProc = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* RevisProc = nullptr;
    DividerLine* DLine2 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* lblCapacite = nullptr;
    QLabel* lblHDDLibre = nullptr;
    QLabel* lblUtilise = nullptr;
};
