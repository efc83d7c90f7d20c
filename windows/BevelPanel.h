#pragma once

#include <QColor>
#include <QWidget>

// A plain panel: filled with its colour and framed by two one-pixel bevels, the outer one
// lowered and the inner one raised, so the panel looks set into the window.
class BevelPanel : public QWidget {
    Q_OBJECT

public:
    explicit BevelPanel(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    [[nodiscard]] QColor color() const { return m_color; }

private:
    void paintEvent(QPaintEvent* event) override;

    QColor m_color = Qt::white;
};
