#pragma once

class QPushButton;

// Narrows the button's font, by as much as it takes and no more, when its one-line caption is
// wider than the room its style leaves for it: the desktop's substitute for the window's narrow
// face is wider than the face the buttons were sized for.
void fitCaptionToButton(QPushButton& button);
