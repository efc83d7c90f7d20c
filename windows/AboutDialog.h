#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
struct SystemFigures;
class BevelPanel;
class HoverButton;
class DividerLine;
class Label3D;

// The about window: name, version and date, the publisher's and the author's links, and a
// snapshot of this machine's memory, processors and system volume, read once when it is made.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    // Shows these figures; the menu reads them from the machine with readSystemFigures().
    AboutDialog(QWidget* owner, const SystemFigures& figures);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showFigures(const SystemFigures& figures);
    void openPublisherSite();
    void writeToAuthor();

    BevelPanel* m_panel = nullptr;
    HoverButton* m_okButton = nullptr;
    QLabel* m_date = nullptr;
    Label3D* m_title = nullptr;
    QLabel* m_logo = nullptr;
    Label3D* m_version = nullptr;
    QLabel* m_siteLink = nullptr;
    QLabel* m_authorLink = nullptr;
    DividerLine* m_topRule = nullptr;
    QLabel* m_developedWith = nullptr;
    DividerLine* m_systemRule = nullptr;
    QLabel* m_systemHeading = nullptr;
    QLabel* m_memoryCaption = nullptr;
    QLabel* m_memory = nullptr;
    QLabel* m_loadCaption = nullptr;
    QLabel* m_load = nullptr;
    QLabel* m_processorsCaption = nullptr;
    QLabel* m_processors = nullptr;
    QLabel* m_revisionCaption = nullptr;
    QLabel* m_revision = nullptr;
    DividerLine* m_volumeRule = nullptr;
    QLabel* m_volumeHeading = nullptr;
    QLabel* m_capacity = nullptr;
    QLabel* m_freeSpace = nullptr;
    QLabel* m_usedShare = nullptr;
};
