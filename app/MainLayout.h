#pragma once

#include <QRect>

// Where the main window's controls lie for a width of its client area. At the layout's own width
// of 690 pixels they lie where it puts them. A window fitted to a narrower screen (a large scale
// on a small one) keeps its height and its fonts: the wide controls keep their margins, and the
// others their places from the middle.
struct MainPlaces {
    QRect counter;       // lblTempsTrait
    QRect secondsWord;   // lblSecondes
    QPoint summary;      // lblNbrTotalLinesD, which grows from its left edge
    QRect pathField;     // EdtConv
    QRect chooseButton;  // btnGet
    QRect progressBar;   // ProgBarSecondes
    QRect stopButton;    // btnStop
};

inline constexpr int kLaidOutClientWidth = 690;
inline constexpr int kClientHeight = 287;
// Below this the main button's caption no longer fits its height.
inline constexpr int kNarrowestClientWidth = 480;

// The client width for a window whose frame adds `frameWidth` pixels, on a screen area `available`
// pixels wide: the layout's own width where it fits, never less than kNarrowestClientWidth.
[[nodiscard]] int fittedClientWidth(int available, int frameWidth);

// The places at a client width between kNarrowestClientWidth and kLaidOutClientWidth.
[[nodiscard]] MainPlaces mainPlaces(int clientWidth);
