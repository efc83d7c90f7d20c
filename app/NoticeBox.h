#pragma once

#include <QColor>
#include <QFrame>
#include <QSize>
#include <QString>

class QLabel;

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

private:
    void resizeEvent(QResizeEvent* event) override;
    void layoutContents();
    [[nodiscard]] int textLeft() const;

    QLabel* m_icon = nullptr;
    QLabel* m_text;
};
