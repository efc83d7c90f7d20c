#include "AppTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

namespace apptest {

QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QByteArray plainLines(int lines) {
    QByteArray text;
    text.reserve(lines * 12);
    for (int k = 0; k < lines; ++k) {
        text += "1 NOTE " + QByteArray::number(k) + "\r\n";
    }
    return text;
}

void whenShown(const QString& objectName, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, objectName, action = std::move(action)] {
        QWidget* found = nullptr;
        if (objectName.isEmpty()) {
            found = QApplication::activeModalWidget();
        } else {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == objectName && widget->isVisible()) {
                    found = widget;
                    break;
                }
            }
        }
        if (found == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

void answerFileDialog(const QString& path) {
    whenShown(QString(), [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog == nullptr) {
            qWarning("the modal window is not a file dialog");
            widget->close();
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

}  // namespace apptest
