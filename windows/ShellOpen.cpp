/*
 * Sends an address to the installed hook or, when that is empty, to the desktop; the hook lives in
 * one function-local static.
 */
#include "windows/ShellOpen.h"

#include <utility>

#include <QDesktopServices>

namespace {

ShellOpenHook& installedHook() {
    static ShellOpenHook hook;
    return hook;
}

}  // namespace

void shellOpen(const QUrl& address) {
    if (const auto& hook = installedHook()) {
        hook(address);
        return;
    }
    QDesktopServices::openUrl(address);
}

ShellOpenHook setShellOpenHook(ShellOpenHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}
