/*
 * Claims the given schemes from QDesktopServices on construction and gives them up on destruction.
 */
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder(std::vector<const char*> schemes, std::function<void(const QUrl&)> onOpen)
    : m_schemes(std::move(schemes)), m_onOpen(std::move(onOpen)) {
    for (const char* scheme : m_schemes) {
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
}

UrlRecorder::~UrlRecorder() {
    for (const char* scheme : m_schemes) {
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
}

void UrlRecorder::open(const QUrl& url) {
    // Stored before the callback runs, so opened() already includes this address there.
    m_opened.append(url);
    if (m_onOpen) {
        m_onOpen(url);
    }
}
