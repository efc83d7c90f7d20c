#pragma once

#include <QProxyStyle>
#include <QString>

// The application's style with hints that show as soon as the mouse rests on a control.
class HintTimingStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit HintTimingStyle(const QString& baseStyleKey);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
