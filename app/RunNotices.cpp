/*
 * Each function builds a box on the heap, sets its text, size and place, and returns it still
 * hidden.
 */
#include "app/RunNotices.h"

#include <QColor>

#include "app/NoticeBox.h"
#include "app/NoticeTexts.h"

NoticeBox* makeSavedNotice(QWidget* owner, const QString& fileName, const ResultFolder& folder) {
    auto* box = new NoticeBox(owner, NoticeBox::Kind::Information, savedNoticeText(fileName, folder));
    box->setObjectName(QStringLiteral("BoxConfirmSav"));
    box->resize(500, 210);
    box->setColours(QColor(0, 0, 128), QColor(255, 255, 0));
    box->addOkButton(QStringLiteral("OK"), 130);
    // Comes after resize(), so that the box is centred for its final size.
    box->centreOnScreen();
    return box;
}

NoticeBox* makeStoppedNotice(QWidget* owner) {
    auto* box = new NoticeBox(owner, NoticeBox::Kind::Custom, QString::fromUtf16(kStopNoticeText));
    box->setObjectName(QStringLiteral("BoxConfirmStop"));
    // Centred for the size its text gives it; the lower height keeps that top edge.
    box->centreOnScreen();
    // Only the height changes here; the width stays as it was when centred.
    box->resize(box->width(), 80);
    return box;
}
