/*
 * Fills the locale figures from nl_langinfo(), which describes the "C" locale until setlocale()
 * has run.
 */
#include "cli/platform/UserLocale.h"

#include <langinfo.h>

#include "cli/PosixLocale.h"

namespace quintolane::cli {

LocaleFigures currentLocaleFigures() {
    LocaleFigures figures;
    figures.thousandsSeparator = nl_langinfo(THOUSEP);
    figures.timeSeparator = timeSeparatorFromPattern(nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM));
    return figures;
}

}  // namespace quintolane::cli
