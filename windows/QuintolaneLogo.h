#pragma once

#include <QPixmap>

// The program's emblem at 32 x 32: the application's own window icon when it has one set,
// otherwise a small family tree (two parents joined above a child) on a purple tile.
[[nodiscard]] QPixmap programLogo();

// The drawn family tree alone.
[[nodiscard]] QPixmap quintolaneLogo();
