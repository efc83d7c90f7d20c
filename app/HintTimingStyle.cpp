/*
 * Answers 0 milliseconds for the tooltip wake-up delay and passes every other style hint on to the
 * base style.
 */
#include "app/HintTimingStyle.h"

HintTimingStyle::HintTimingStyle(const QString& baseStyleKey) : QProxyStyle(baseStyleKey) {}

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
