#pragma once

#include <QColor>
#include <QString>

#include "app/EnterClickButton.h"

class QLabel;

// A push button whose caption keeps its line breaks, wraps long lines at word boundaries and
// is centred: a QPushButton draws its text on one line, so a word-wrapped label sits inside.
class MultiLineButton : public EnterClickButton {
    Q_OBJECT

public:
    explicit MultiLineButton(QWidget* parent = nullptr);

    [[nodiscard]] QString caption() const;
    void setCaption(const QString& caption);

    // The colour of the caption while the button is enabled; a disabled button greys it. Where it
    // would not stand out from the button's face (navy in a dark style), the palette's link colour
    // or a lighter shade of it takes its place, and the choice is made again whenever the palette
    // or the style changes.
    void setCaptionColour(const QColor& colour);
    // The colour the caption is drawn in while the button is enabled.
    [[nodiscard]] QColor shownCaptionColour() const;

private:
    void changeEvent(QEvent* event) override;
    void showCaptionColour();

    QLabel* m_label;
    QColor m_wantedColour;
};
