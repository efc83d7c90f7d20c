#include "app/MainLayout.h"

#include <algorithm>

int fittedClientWidth(int available, int frameWidth) {
    return std::clamp(available - frameWidth, kNarrowestClientWidth, kLaidOutClientWidth);
}

MainPlaces mainPlaces(int clientWidth) {
    const int width = std::clamp(clientWidth, kNarrowestClientWidth, kLaidOutClientWidth);
    // What the narrower window lacks, taken off the wide controls and shared by both sides of the
    // others.
    const int lack = kLaidOutClientWidth - width;
    const int shift = -lack / 2;
    const auto wide = [lack](int top, int height) { return QRect(17, top, 657 - lack, height); };
    MainPlaces places;
    places.counter = QRect(299 + shift, 48, 30, 13);
    places.secondsWord = QRect(323 + shift, 48, 58, 13);
    places.summary = QPoint(192 + shift, 237);
    places.pathField = wide(258, 21);
    places.chooseButton = wide(80, 105);
    places.progressBar = wide(28, 17);
    places.stopButton = QRect(285 + shift, 192, 121, 25);
    return places;
}
