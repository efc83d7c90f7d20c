#pragma once

#include <QWidget>

// A thin engraved or embossed divider: one grey line and, unless the rail style is stNone, a white
// line beside it. It paints no background, so the parent shows through everywhere but on the lines.
class TDLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TDLineDirection Direction READ direction WRITE setDirection)
    Q_PROPERTY(TDLineRailStyle RailStyle READ railStyle WRITE setRailStyle)

public:
    enum TDLineDirection : quint8 { drHoriz = 0, drVert = 1 };
    Q_ENUM(TDLineDirection)
    enum TDLineRailStyle : quint8 { stNone = 0, stSunken = 1, stSunkenPlus = 2, stRaised = 3, stRaisedPlus = 4 };
    Q_ENUM(TDLineRailStyle)

    explicit TDLine(QWidget* parent = nullptr);

    TDLineDirection direction() const;
    void setDirection(TDLineDirection direction);
    TDLineRailStyle railStyle() const;
    void setRailStyle(TDLineRailStyle railStyle);

    QSize sizeHint() const override;

signals:
    void OnClick(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDLineDirection m_direction = drHoriz;
    TDLineRailStyle m_railStyle = stSunken;
    bool m_pressed = false;
};
