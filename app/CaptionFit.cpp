#include "app/CaptionFit.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Below this the letters are no longer worth reading.
constexpr int kNarrowestStretch = 70;

}  // namespace

void fitCaptionToButton(QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const int room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    QFont font = button.font();
    font.setStretch(QFont::Unstretched);
    const int needed = QFontMetrics(font).horizontalAdvance(button.text());
    if (needed <= room || needed <= 0) {
        button.setFont(font);
        return;
    }
    // Stretch factors are whole percents: the first one that fits, rounding down.
    int stretch = std::max(kNarrowestStretch, room * 100 / needed);
    font.setStretch(stretch);
    while (stretch > kNarrowestStretch && QFontMetrics(font).horizontalAdvance(button.text()) > room) {
        font.setStretch(--stretch);
    }
    button.setFont(font);
}
