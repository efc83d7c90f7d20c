/*
 * Turns a plain Enter or Return into a click and leaves other keys to QPushButton.
 */
#include "app/EnterClickButton.h"

#include <QKeyEvent>

EnterClickButton::EnterClickButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void EnterClickButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
