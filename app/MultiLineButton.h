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

    // The colour of the caption while the button is enabled; a disabled button greys it.
    void setCaptionColour(const QColor& colour);

private:
    QLabel* m_label;
};
