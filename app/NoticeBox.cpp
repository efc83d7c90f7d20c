/*
 * A frameless notice that sizes itself to its text, stays on top and goes by itself when its time
 * is up. The constructor fixes the size, and the centring and the OK button both work from the
 * size at the time of their call, so any resizing comes before them. showFor() starts the
 * single-shot timer, whose timeout calls end(); that hides the box, emits ended() and has it
 * deleted, so owners must not keep using the pointer afterwards.
 */
#include "app/NoticeBox.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kWidestText = 420;
constexpr int kNarrowestBox = 120;

}  // namespace

NoticeBox::NoticeBox(QWidget* owner, Kind kind, const QString& text)
    // Window managers give a title bar their own buttons whatever a window asks for, so the box
    // has none: no title text, no buttons, only the thin edge it draws itself.
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_text(new QLabel(this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("NoticeBox"));
    m_timer->setObjectName(QStringLiteral("noticeTimer"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &NoticeBox::end);
    // The notice must not take the keyboard focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    if (kind == Kind::Information) {
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("icon"));
        m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
        m_icon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    }
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setText(text);
    // Comes last because naturalSize() needs the text and, through textLeft(), the icon.
    resize(naturalSize());
}

QString NoticeBox::text() const {
    return m_text->text();
}

int NoticeBox::textLeft() const {
    return m_icon != nullptr ? kMargin + kIconSize + kMargin : kMargin;
}

// The text is measured wrapped at kWidestText; the 10000 is only ample height. With an icon, text
// 200 wide and 16 high gives 56 + 200 + 12 = 268 by max(16, 32) + 24 = 56. Without one, text 40
// wide would give 64, which is raised to 120.
QSize NoticeBox::naturalSize() const {
    const QFontMetrics metrics(m_text->font());
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, kWidestText, 10000), Qt::TextWordWrap | Qt::AlignLeft, m_text->text());
    const int height = std::max(bounds.height(), m_icon != nullptr ? kIconSize : 0) + 2 * kMargin;
    return {std::max(textLeft() + bounds.width() + kMargin, kNarrowestBox), height};
}

void NoticeBox::setColours(const QColor& background, const QColor& text) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    setAutoFillBackground(true);
}

void NoticeBox::centreOnScreen() {
    const QWidget* owner = parentWidget();
    QScreen* screen =
        owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The available area leaves out task bars and docks, and its origin is added because a second
    // screen need not start at 0, 0.
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void NoticeBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    layoutContents();
}

void NoticeBox::layoutContents() {
    const int left = textLeft();
    // A box smaller than its margins would give a negative size: 60 wide with an icon leaves 60 -
    // 56 - 12 = -8, which becomes 1.
    m_text->setGeometry(left, kMargin, std::max(width() - left - kMargin, 1), std::max(height() - 2 * kMargin, 1));
}

// The box is not made taller for the button, and a later resize does not move it: layoutContents()
// places only the text. A click goes to okClicked(), not straight to end().
QPushButton* NoticeBox::addOkButton(const QString& caption, int top) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("OK"));
    button->resize(75, 25);
    // Centred on the outer width, as the box was laid out.
    button->move((width() - button->width()) / 2, top);
    connect(button, &QPushButton::clicked, this, &NoticeBox::okClicked);
    return button;
}

void NoticeBox::showFor(std::chrono::milliseconds duration) {
    m_timer->setInterval(duration);
    show();
    m_timer->start();
}

std::chrono::milliseconds NoticeBox::duration() const {
    return m_timer->intervalAsDuration();
}

void NoticeBox::end() {
    // A handler of ended() may call end() again, as may a late caller before the deletion; the
    // flag, set before the signal, makes ended() go out once.
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_timer->stop();
    hide();
    Q_EMIT ended();
    // Deferred, since end() may be running inside a signal from the box's own timer.
    deleteLater();
}
