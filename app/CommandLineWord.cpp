#include "app/CommandLineWord.h"

#include <QRegularExpression>

QString commandLineWord(const QString& name) {
    // Letters of any script, digits and the punctuation that no shell reads as its own.
    static const QRegularExpression plain(QStringLiteral("^[\\w.,+@%=:/-]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!name.isEmpty() && plain.match(name).hasMatch()) {
        return name;
    }
#ifdef Q_OS_WIN
    return u'"' + name + u'"';
#else
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
#endif
}
