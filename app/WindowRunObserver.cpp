#include "app/WindowRunObserver.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "core/TextHelpers.h"

namespace {

// The bar counts in 32 bits.
int barValue(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

WindowRunObserver::WindowRunObserver(QProgressBar& bar, QLabel& caption, std::string thousandsSeparator,
                                     const std::uint8_t& stopFlag)
    : m_bar(bar), m_caption(caption), m_thousandsSeparator(std::move(thousandsSeparator)), m_stopFlag(stopFlag) {}

void WindowRunObserver::loaded(std::uint64_t lineCount) {
    m_bar.setRange(0, barValue(lineCount - 1));
    m_lastCheckpoint = (lineCount - 1) / kProgressInterval * kProgressInterval;
    m_drawnOnce = false;

    // The caption lies over the bar, filling it, centred, and lets the bar show through.
    if (m_caption.parentWidget() != &m_bar) {
        m_caption.setParent(&m_bar);
    }
    m_caption.setAutoFillBackground(false);
    m_caption.setAttribute(Qt::WA_TranslucentBackground);
    m_caption.setGeometry(0, 0, m_bar.contentsRect().width(), m_bar.contentsRect().height());
    m_caption.setAlignment(Qt::AlignCenter);
    // The text is the same for every line of the run, so it is set once.
    const std::string count = quintolane::groupThousands(static_cast<std::int64_t>(lineCount), m_thousandsSeparator);
    m_caption.setText(QStringLiteral("Traitement en cours de ") + QString::fromStdString(count) +
                      QStringLiteral(" lignes, merci de patienter..."));
    m_caption.show();
}

void WindowRunObserver::progress(std::uint64_t lineIndex) {
    // setValue repaints the bar, caption included, at once whenever that changes what it draws;
    // a position that lands on the same pixels leaves the screen as it is. A screen shows a new
    // picture every 16 ms or so, and on a fast machine positions come far more often than that:
    // of the positions that fall within one picture only the first is drawn, since the others
    // could never be seen, and the last position of the run is always drawn.
    const auto now = std::chrono::steady_clock::now();
    if (!m_drawnOnce || now - m_lastDrawn >= s_frameInterval || lineIndex == m_lastCheckpoint) {
        m_bar.setValue(barValue(lineIndex));
        m_lastDrawn = now;
        m_drawnOnce = true;
    }
}

bool WindowRunObserver::stopRequested(std::uint64_t lineIndex) {
    (void)lineIndex;
    QCoreApplication::processEvents();
    return m_stopFlag != 0;
}
