#pragma once

class QLabel;

// The two looks of a link label: plain (navy, no style) and hovered (blue, underlined alone).
void showPlainLinkLook(QLabel* label);
void showHoveredLinkLook(QLabel* label);
