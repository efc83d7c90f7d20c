#include "app/CommandLineWord.h"

#include <QDir>
#include <QRegularExpression>

QString commandLineWord(const QString& name) {
    // A name that starts with a dash would be read as an option: it is given from the current
    // folder instead, as the same file.
    const QString word = name.startsWith(u'-') ? QDir::toNativeSeparators(QStringLiteral("./")) + name : name;
    // Letters of any script, digits and the punctuation that no shell reads as its own.
    static const QRegularExpression plain(QStringLiteral("^[\\w.,+@%=:/-]+$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!name.isEmpty() && plain.match(name).hasMatch()) {
        return word;
    }
#ifdef Q_OS_WIN
    return u'"' + word + u'"';
#else
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
#endif
}
