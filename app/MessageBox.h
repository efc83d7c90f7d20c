#pragma once

#include <functional>
#include <optional>

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's message boxes. A box is modal but never blocks its caller: it is shown, the caller
// goes on at once, and the button that closed the box comes back later through `answered`. Tests
// answer the next box before it is asked for (setNextAnswer): it is then never shown, its answer
// comes back at once, and what it would have shown is kept for them.
class MessageBox {
public:
    using Answer = QMessageBox::StandardButton;

    // What a box shows.
    struct Contents {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
    };

    // An error box with OK over `parent`, modal to the whole program.
    static void critical(QWidget* parent, const QString& title, const QString& text,
                         std::function<void(Answer)> answered = {});

    // A question with "Oui" and "Non" over `parent`, modal to the whole program; "Non" unless the
    // user says otherwise.
    static void question(QWidget* parent, const QString& title, const QString& text,
                         std::function<void(Answer)> answered);

    // The next box asked for is answered with `answer` without being shown; NoButton takes such
    // an answer back.
    static void setNextAnswer(Answer answer);

    // The contents of the last box answered that way, if there was one.
    [[nodiscard]] static std::optional<Contents> lastAnswered();
    static void forgetLastAnswered();

private:
    static void show(QWidget* parent, const Contents& contents, QMessageBox::StandardButtons buttons,
                     std::function<void(Answer)> answered, Answer byDefault = QMessageBox::NoButton);
};
