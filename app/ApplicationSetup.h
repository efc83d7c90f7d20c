#pragma once

class QApplication;

// The application's name, version, publisher and icon, its hint timing and colour on top of the
// current style, and Qt's own French texts for its dialogs and standard buttons. Returns whether
// the French texts were found.
bool configureApplication(QApplication& application);
