#include "ShellOpen.h"

#include <utility>

#include <QDesktopServices>

namespace {

TShellOpenHook& installedHook() {
    static TShellOpenHook hook;
    return hook;
}

} // namespace

void shellOpen(const QUrl& address) {
    if (const auto& hook = installedHook()) {
        hook(address);
        return;
    }
    QDesktopServices::openUrl(address);
}

TShellOpenHook setShellOpenHook(TShellOpenHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}
