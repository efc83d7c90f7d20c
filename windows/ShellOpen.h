#pragma once

#include <functional>

#include <QUrl>

// Hands an address to the desktop (browser for web addresses, mail program for "mailto:").
// The result is not examined: a desktop without such a program simply does nothing.
void shellOpen(const QUrl& address);

// Tests replace the desktop with their own recorder; an empty hook restores the desktop.
// Returns the previous hook.
using ShellOpenHook = std::function<void(const QUrl&)>;
ShellOpenHook setShellOpenHook(ShellOpenHook hook);
