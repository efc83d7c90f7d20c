#pragma once

#include <chrono>

#include <QColor>
#include <QFrame>
#include <QSize>
#include <QString>

class QEventLoop;
class QLabel;
class QPushButton;

// A small always-on-top tool window without title or buttons that shows a text, word-wrapped at its top left, with the
// information icon before it for the information kind. It is not modal; whoever shows it
// decides how long it stays.
class NoticeBox : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Custom, Information };

    NoticeBox(QWidget* owner, Kind kind, const QString& text);

    [[nodiscard]] QString text() const;

    // The size the box takes for its text when nobody sets one.
    [[nodiscard]] QSize naturalSize() const;

    void setColours(const QColor& background, const QColor& text);

    // Centres the box on its owner's screen for its current size.
    void centreOnScreen();

    // A push button of the default size (75 x 25) in the box, `top` pixels down and centred on
    // the box's outer width; its clicks come out as okClicked().
    QPushButton* addOkButton(const QString& caption, int top);

    // Shows the box, serves pending events once, then waits `steps` steps of `step` each while
    // serving events, so that the windows stay alive. endWait() lets the remaining steps pass at
    // once. The box is then hidden and disposed of once control is back in the event loop,
    // whichever way the wait ends.
    void showAndWait(int steps, std::chrono::milliseconds step);

public Q_SLOTS:
    void endWait();

Q_SIGNALS:
    void okClicked();

private:
    void resizeEvent(QResizeEvent* event) override;
    void layoutContents();
    [[nodiscard]] int textLeft() const;

    QLabel* m_icon = nullptr;
    QLabel* m_text;
    std::chrono::milliseconds m_step{0};
    QEventLoop* m_stepLoop = nullptr;
};
