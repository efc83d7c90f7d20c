#pragma once

#include <optional>

#include <QWidget>

// A thin engraved or embossed divider: one grey line and, unless its shape is Single, a white line
// beside it. It paints no background, so the parent shows through everywhere but on the lines.
class DividerLine : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(Shape shape READ shape WRITE setShape)

public:
    // Which white line goes with the grey one: none, just after it (below or to the right), one
    // pixel further, just before it, or one pixel further before.
    enum class Shape : quint8 { Single = 0, Sunken = 1, SunkenWithGap = 2, Raised = 3, RaisedWithGap = 4 };
    Q_ENUM(Shape)

    explicit DividerLine(QWidget* parent = nullptr);

    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);
    Shape shape() const;
    void setShape(Shape shape);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Orientation m_orientation = Qt::Horizontal;
    Shape m_shape = Shape::Sunken;
    bool m_pressed = false;
};

// Where a divider's lines fall, across its length: the row of a horizontal divider, the column of a
// vertical one. Both lines run the whole length of the control; either may fall outside it, in
// which case it is simply clipped.
struct DividerLines {
    std::optional<int> grey;
    std::optional<int> white;
};

// The pen is one pixel wide, so the grey line sits at (size - 1) / 2, truncated toward zero.
[[nodiscard]] DividerLines dividerLines(Qt::Orientation orientation, DividerLine::Shape shape, int width,
                                        int height) noexcept;
