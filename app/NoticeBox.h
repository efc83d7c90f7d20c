#pragma once

#include <chrono>

#include <QColor>
#include <QFrame>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

// A small always-on-top tool window without title or buttons that shows a text, word-wrapped at its
// top left, with the information icon before it for the information kind. It is not modal and
// never waits: it shows for a time measured by a timer, then hides and says so.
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

    // Shows the box and returns at once. Once `duration` has passed, or at end(), whichever comes
    // first, the box is hidden, ended() is sent and the box is disposed of once control is back in
    // the event loop.
    void showFor(std::chrono::milliseconds duration);

    // How long the box stays when nothing ends it sooner.
    [[nodiscard]] std::chrono::milliseconds duration() const;

public Q_SLOTS:
    void end();

Q_SIGNALS:
    void okClicked();
    // The box has been hidden: its time is up, or it was ended.
    void ended();

private:
    void resizeEvent(QResizeEvent* event) override;
    void layoutContents();
    [[nodiscard]] int textLeft() const;

    QLabel* m_icon = nullptr;
    QLabel* m_text;
    QTimer* m_timer;
    bool m_ended = false;
};
