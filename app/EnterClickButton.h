#pragma once

#include <QPushButton>

// A push button that Enter and Return click when it has the focus, as Space does. Outside a
// dialog a QPushButton leaves those keys to its window.
class EnterClickButton : public QPushButton {
    Q_OBJECT

public:
    explicit EnterClickButton(const QString& text = {}, QWidget* parent = nullptr);

private:
    void keyPressEvent(QKeyEvent* event) override;
};
