/*
 * A box asked for goes through show(), which takes one of two ways. With an answer stored by
 * setNextAnswer(), the callback runs before show() returns; otherwise a heap-made QMessageBox is
 * shown and the callback runs later, from its finished signal. Callers must therefore cope with
 * both orders. The stored answer and the kept contents are shared by the whole program.
 */
#include "app/MessageBox.h"

#include <utility>

namespace {

std::optional<MessageBox::Answer> nextAnswer;
std::optional<MessageBox::Contents> answeredContents;

}  // namespace

void MessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                          std::function<void(Answer)> answered) {
    show(parent, {QMessageBox::Critical, title, text}, QMessageBox::Ok, std::move(answered));
}

void MessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          std::function<void(Answer)> answered) {
    show(parent, {QMessageBox::Question, title, text}, QMessageBox::Yes | QMessageBox::No, std::move(answered),
         QMessageBox::No);
}

void MessageBox::setNextAnswer(Answer answer) {
    nextAnswer = answer == QMessageBox::NoButton ? std::nullopt : std::optional<Answer>(answer);
}

std::optional<MessageBox::Contents> MessageBox::lastAnswered() {
    return answeredContents;
}

void MessageBox::forgetLastAnswered() {
    answeredContents.reset();
}

void MessageBox::show(QWidget* parent, const Contents& contents, QMessageBox::StandardButtons buttons,
                      std::function<void(Answer)> answered, Answer byDefault) {
    if (nextAnswer) {
        // Emptied before the callback runs, so that a second box asked for from inside the
        // callback does not take the same answer again.
        const Answer answer = *std::exchange(nextAnswer, std::nullopt);
        answeredContents = contents;
        if (answered) {
            answered(answer);
        }
        return;
    }
    auto* box = new QMessageBox(contents.icon, contents.title, contents.text, buttons, parent);
    box->setWindowModality(Qt::ApplicationModal);
    // NoButton, which critical() leaves in place, means that QMessageBox picks the default button
    // itself.
    if (byDefault != QMessageBox::NoButton) {
        box->setDefaultButton(byDefault);
    }
    // Disposed of once control is back in the event loop, after its answer has been given.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int result) {
        if (answered) {
            answered(static_cast<Answer>(result));
        }
        box->deleteLater();
    });
    box->show();
}
