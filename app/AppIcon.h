#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, drawn from shapes so that every size is sharp: a page of a family file
// on a navy tile, with two yellow arrows that swap its two lines.
[[nodiscard]] QImage drawAppIcon(int size);

// The icon at the sizes the desktop asks for, 32 x 32 first.
[[nodiscard]] QIcon appIcon();
