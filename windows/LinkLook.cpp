/*
 * Switches a link label between its two looks. Both go through one function that sets the same
 * attributes every time, so nothing of the previous look lingers.
 */
#include "windows/LinkLook.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

namespace {

void setLook(QLabel* label, bool underlined, const QColor& colour) {
    // Starting from the label's own font keeps its face and size.
    QFont font = label->font();
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(underlined);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

void showPlainLinkLook(QLabel* label) {
    setLook(label, false, QColor(0, 0, 128));
}

void showHoveredLinkLook(QLabel* label) {
    setLook(label, true, QColor(0, 0, 255));
}
