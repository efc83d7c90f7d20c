#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QUrl>

// Stands for the desktop while it lives: the addresses the program asks QDesktopServices to open,
// for the given schemes, come here instead of to a browser or a mail program.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    explicit UrlRecorder(std::vector<const char*> schemes = {"http", "https", "mailto"},
                         std::function<void(const QUrl&)> onOpen = {});
    ~UrlRecorder() override;
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    [[nodiscard]] const QList<QUrl>& opened() const { return m_opened; }

public Q_SLOTS:
    void open(const QUrl& url);

private:
    std::vector<const char*> m_schemes;
    std::function<void(const QUrl&)> m_onOpen;
    QList<QUrl> m_opened;
};
