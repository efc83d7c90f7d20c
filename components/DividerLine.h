#pragma once

#include <QWidget>

// A thin engraved or embossed divider: one grey line and, unless the rail style is stNone, a white
// line beside it. It paints no background, so the parent shows through everywhere but on the lines.
class DividerLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Direction direction READ direction WRITE setDirection)
    Q_PROPERTY(RailStyle railStyle READ railStyle WRITE setRailStyle)

public:
    enum Direction : quint8 { drHoriz = 0, drVert = 1 };
    Q_ENUM(Direction)
    enum RailStyle : quint8 { stNone = 0, stSunken = 1, stSunkenPlus = 2, stRaised = 3, stRaisedPlus = 4 };
    Q_ENUM(RailStyle)

    explicit DividerLine(QWidget* parent = nullptr);

    Direction direction() const;
    void setDirection(Direction direction);
    RailStyle railStyle() const;
    void setRailStyle(RailStyle railStyle);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Direction m_direction = drHoriz;
    RailStyle m_railStyle = stSunken;
    bool m_pressed = false;
};
