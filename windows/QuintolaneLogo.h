#pragma once

#include <QPixmap>

// The program's 32 x 32 emblem: a small family tree (two parents joined above a child) on a
// purple tile.
[[nodiscard]] QPixmap quintolaneLogo();
