#pragma once

#include <QTranslator>

// French for the few words of Qt's own file dialog that Qt's French translations lack: the Type
// column of its list said "Folder". Installed after those translations, it is asked first and
// answers only for these words.
class MissingQtTexts : public QTranslator {
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    [[nodiscard]] QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                                    int n = -1) const override;
    [[nodiscard]] bool isEmpty() const override;
};
