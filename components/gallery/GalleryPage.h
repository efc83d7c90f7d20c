#pragma once

#include <QWidget>

// One page holding every control of the library in its main modes, each with a small caption.
class GalleryPage : public QWidget {
    Q_OBJECT

public:
    explicit GalleryPage(QWidget* parent = nullptr);
};
