#include "tests/app/AppTestSupport.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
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

namespace {

void pollFor(QObject* context, std::function<QWidget*()> find, std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, find = std::move(find), action = std::move(action)] {
        QWidget* found = find();
        if (found == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        action(found);
    });
    poll->start();
}

}  // namespace

void whenShown(QObject* context, const QString& objectName, std::function<void(QWidget*)> action) {
    pollFor(
        context,
        [objectName]() -> QWidget* {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == objectName && widget->isVisible()) {
                    return widget;
                }
            }
            return nullptr;
        },
        std::move(action));
}

void whenModal(QObject* context, const char* className, std::function<void(QWidget*)> action) {
    // An answer given while the dialog is still being shown, before its event loop runs, is
    // lost; so the answer is given again while the same dialog stays up, until it goes away.
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    auto answered = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, className, answered, since, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal != nullptr && modal->inherits(className) && modal->isVisible();
        if (!found) {
            if (since->isValid()) {
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        if (*answered == modal && since->elapsed() < 100) {
            return;
        }
        *answered = modal;
        since->start();
        action(modal);
    });
    poll->start();
}

void typeIntoFileDialog(QFileDialog* dialog, const QString& path) {
    // As a user would: the full path typed into the name field, then Open.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) {
        qFatal("the file dialog has no name field");
    }
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
}

void answerFileDialog(QObject* context, const QString& path) {
    whenModal(context, "QFileDialog", [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        typeIntoFileDialog(dialog, path);
    });
}

}  // namespace apptest
