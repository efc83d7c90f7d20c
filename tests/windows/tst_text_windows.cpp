/*
 * Builds the credits and licence windows and checks their look, keyboard use, closing and text.
 * Most window tests get a kind from their table, build that window through factoryFor and reach
 * its two controls by object name. Tests that need a modal window queue their actions on a timer
 * before calling exec, since exec does not return until the window closes. The last tests open no
 * window: they check the centring arithmetic with the application's font, then the text lines by
 * number.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "components/ReadableColour.h"
#include "windows/InfoSettings.h"
#include "windows/InfoTexts.h"
#include "windows/TextInfoDialog.h"

namespace {

using WindowFactory = std::function<QDialog*(QWidget*)>;

// Any kind other than "credits" gives the licence window, so a misspelt kind in a table goes
// unnoticed here. With a null owner the window has no parent and the caller must delete it, which
// is why the tests hold it in a unique_ptr.
WindowFactory factoryFor(const QString& kind) {
    if (kind == "credits") {
        return [](QWidget* owner) -> QDialog* { return makeCreditsWindow(owner); };
    }
    return [](QWidget* owner) -> QDialog* { return makeLicenceWindow(owner); };
}

// The lookup goes by object name and gives null when there is no such child. windows() checks for
// that; the other tests use the result directly, so renaming the control breaks them all.
QPlainTextEdit* memoOf(const QDialog& window) {
    return window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

QPushButton* buttonOf(const QDialog& window) {
    return window.findChild<QPushButton*>(QStringLiteral("Bouton1"));
}

// Lines are numbered from 1, as the tables give them. A number outside the text makes at() throw:
// 0 becomes -1, and the cast turns that into a huge index.
QString lineOf(const std::vector<MemoLine>& lines, int number) {
    return lines.at(static_cast<std::size_t>(number - 1)).text;
}

}  // namespace

class TextWindowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windows_data();
    void windows();
    void memoTextReadsInEveryStyle_data();
    void memoTextReadsInEveryStyle();
    void memoIsReadOnly_data();
    void memoIsReadOnly();
    void closing_data();
    void closing();
    void twoOpeningsTwoWindowsEachAtTheTop();
    void centring_data();
    void centring();
    void textLines_data();
    void textLines();
    void settingsInTheTexts();
};

void TextWindowsTest::initTestCase() {
    // One fixed style for all platforms, so that margins and scroll bars do not depend on the
    // desktop the tests run on. The application takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TextWindowsTest::windows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("buttonText");
    QTest::newRow("credits") << "credits"
                             << "Credits" << QSize(385, 288) << 30 << "OK";
    // An empty button text is expected here: the icon, checked for both windows, is all the button
    // shows.
    QTest::newRow("licence shows the glyph alone") << "licence"
                                                   << "Licence" << QSize(328, 288) << 67 << "";
}

void TextWindowsTest::windows() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(int, lines);
    QFETCH(QString, buttonText);

    std::unique_ptr<QDialog> window(factoryFor(kind)(nullptr));
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), size);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    QPlainTextEdit* memo = memoOf(*window);
    QVERIFY(memo);
    // A block is one line of the source text however often it wraps on screen, so the count does
    // not depend on the font.
    QCOMPARE(memo->document()->blockCount(), lines);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    QPushButton* ok = buttonOf(*window);
    QVERIFY(ok);
    QCOMPARE(ok->text(), buttonText);
    QVERIFY(!ok->icon().isNull());
    QVERIFY(ok->isDefault());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->focusWidget(), memo);
    // Tab has to leave the memo instead of being typed into it. The second Tab returns from the
    // button, so these two controls are the whole focus chain.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(window->focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(window->focusWidget(), memo);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QVERIFY(memo->verticalScrollBar()->maximum() > 0);  // the text is longer than the box

    // The centring blanks were counted before the box was on screen: they must fit the width
    // the text really wraps at.
    const QString centredLine = memo->document()->findBlockByNumber(kind == "credits" ? 3 : 6).text();
    const QString mark = centredLine.trimmed();
    const auto shownBlanks = centredLine.indexOf(mark);
    // The document keeps its margin on both sides of the text: a margin of 4 takes 8 pixels off
    // the viewport's width.
    const int wrapWidth = memo->viewport()->width() - int(2 * memo->document()->documentMargin());
    const int wanted = centringBlanks(mark, QFontMetricsF(memo->font()), wrapWidth);
    // One blank of difference is accepted, because the width assumed before showing can differ by
    // a few pixels from the real one.
    QVERIFY2(qAbs(shownBlanks - wanted) <= 1, qPrintable(QString("%1 blanks, %2 wanted").arg(shownBlanks).arg(wanted)));
}

void TextWindowsTest::memoTextReadsInEveryStyle_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::newRow("credits, light style") << "credits" << false;
    QTest::newRow("credits, dark style") << "credits" << true;
    QTest::newRow("licence, dark style") << "licence" << true;
}

void TextWindowsTest::memoTextReadsInEveryStyle() {
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    // The palette belongs to the whole application, so the original is kept to be put back for the
    // tests that follow.
    const QPalette original = QApplication::palette();
    QPalette palette = original;
    if (dark) {
        // As a dark style gives it: light text on dark grey.
        palette.setColor(QPalette::Window, QColor(53, 53, 53));
        palette.setColor(QPalette::WindowText, QColor(238, 238, 236));
        palette.setColor(QPalette::Base, QColor(45, 45, 45));
        palette.setColor(QPalette::Text, QColor(238, 238, 236));
    }
    QApplication::setPalette(palette);
    const std::unique_ptr<QDialog> window(factoryFor(kind)(nullptr));
    // The memo's palette is copied while the test palette is still in force. The original is then
    // restored before the first check, because a failing check leaves the function at once and
    // would otherwise pass the dark colours on to later tests.
    const QPalette memo = memoOf(*window)->palette();
    QApplication::setPalette(original);

    // The box stays white; its text is the window's text colour wherever that reads on white.
    QCOMPARE(memo.color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    const QColor text = memo.color(QPalette::Active, QPalette::Text);
    // In the dark rows the window's text colour is 238, 238, 236, hardly different from the white
    // box, so simply taking it over would fail here.
    QVERIFY2(contrastRatio(text, Qt::white) >= kReadableContrast, qPrintable(text.name()));
    if (!dark) {
        QCOMPARE(text, palette.color(QPalette::WindowText));
    }
}

void TextWindowsTest::memoIsReadOnly_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("credits") << "credits";
    QTest::newRow("licence") << "licence";
}

void TextWindowsTest::memoIsReadOnly() {
    QFETCH(QString, kind);
    std::unique_ptr<QDialog> window(factoryFor(kind)(nullptr));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QPlainTextEdit* memo = memoOf(*window);
    const QString before = memo->toPlainText();

    // Typing, deleting both ways, pasting and cutting are each tried; the text must be the same
    // after all of them.
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(memo->toPlainText(), before);

    // Selecting and copying stays possible.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(memo->textCursor().hasSelection());
}

void TextWindowsTest::closing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("credits, click on OK") << "credits"
                                          << "ok";
    QTest::newRow("licence, click on OK") << "licence"
                                          << "ok";
    QTest::newRow("credits, Enter on the button") << "credits"
                                                  << "enter";
    QTest::newRow("licence, Escape on the button") << "licence"
                                                   << "escape";
}

void TextWindowsTest::closing() {
    QFETCH(QString, kind);
    QFETCH(QString, how);
    std::unique_ptr<QDialog> window(factoryFor(kind)(nullptr));
    QPushButton* ok = buttonOf(*window);
    // exec blocks in its own event loop, so the action is queued first and runs once that loop has
    // started, when the window is already the active modal one. The captured references stay valid
    // because exec returns before this function ends.
    QTimer::singleShot(0, this, [&] {
        // A failed comparison leaves only this lambda, not the test; the window then stays open
        // until the five second timer closes it.
        QCOMPARE(QApplication::activeModalWidget(), window.get());
        ok->setFocus();
        if (how == "ok") {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QTest::keyClick(ok, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
    });
    // Keeps a window that ignores the click or key from blocking the run for ever: after five
    // seconds it is closed with -1, a result the check below refuses. Using the window as context
    // drops the timer if the window is destroyed earlier.
    QTimer::singleShot(5000, window.get(), [&window] { window->done(-1); });
    const int result = window->exec();
    QVERIFY(result != -1);
    // For Escape it is enough that the window closed by itself; which result it gives is not fixed
    // here.
    if (how != "escape") {
        QCOMPARE(result, int(QDialog::Accepted));
    }
}

void TextWindowsTest::twoOpeningsTwoWindowsEachAtTheTop() {
    QWidget owner;
    QPointer<QDialog> first = makeCreditsWindow(&owner);
    QTimer::singleShot(0, first, [&first] {
        // The first window is left scrolled to its end, so a second opening that reused the window
        // or its position would not start at 0.
        memoOf(*first)->verticalScrollBar()->setValue(memoOf(*first)->verticalScrollBar()->maximum());
        buttonOf(*first)->click();
    });
    first->exec();
    // The window still exists after closing and has kept its scroll position; deleting it is up to
    // the caller.
    QVERIFY(memoOf(*first)->verticalScrollBar()->value() > 0);
    first->deleteLater();

    QPointer<QDialog> second = makeCreditsWindow(&owner);
    // deleteLater waits for an event loop, so the first window is still alive at this point and
    // the two addresses cannot be equal by reuse.
    QVERIFY(second != first);
    // Stays -1 if the timer never runs, so the comparison with 0 then fails instead of passing by
    // accident.
    int topOnOpening = -1;
    QTimer::singleShot(0, second, [&] {
        topOnOpening = memoOf(*second)->verticalScrollBar()->value();
        buttonOf(*second)->click();
    });
    second->exec();
    second->deleteLater();
    QCOMPARE(topOnOpening, 0);
    // Lets events run until both deferred deletions have happened. The QPointers turn null by
    // themselves when their windows are destroyed.
    QTRY_VERIFY(first.isNull() && second.isNull());
}

void TextWindowsTest::centring_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extraBlanks");  // room on each side, in blanks
    QTest::newRow("room for three blanks each side") << "Quintolane" << 3;
    QTest::newRow("no room") << "Quintolane" << 0;
    // An empty text has no width, so the room is 20 blanks wide and half of them go on each side.
    QTest::newRow("empty line is all room") << "" << 10;
    // With 60 blanks of room, a small error in the width of one blank adds up to a wrong count.
    QTest::newRow("thirty blanks do not drift") << "-" << 30;
}

void TextWindowsTest::centring() {
    QFETCH(QString, text);
    QFETCH(int, extraBlanks);
    const QFontMetricsF metrics(QApplication::font());
    const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // Adding 0.5 before the cast rounds to the nearest pixel: a text of 62.4 with three blanks of
    // 3.3 on each side needs 82.2, which becomes 82.
    const auto width = static_cast<int>(metrics.horizontalAdvance(text) + 2 * extraBlanks * blank + 0.5);
    QCOMPARE(centringBlanks(text, metrics, width), extraBlanks);
    // Too wide a line is not pushed at all.
    QCOMPARE(centringBlanks(text + text + text, metrics, static_cast<int>(metrics.horizontalAdvance(text))), 0);

    // Only the first line is marked as centred, so the second shows that an unmarked line gets no
    // blanks.
    const std::vector<MemoLine> lines{{text, true}, {QStringLiteral("left"), false}};
    const QStringList out = memoText(lines, metrics, width).split(QLatin1Char('\n'));
    // Exactly two pieces also means that no line break follows the last line.
    QCOMPARE(out.size(), 2);
    QCOMPARE(out[0], QString(extraBlanks, QLatin1Char(' ')) + text);
    QCOMPARE(out[1], QStringLiteral("left"));
}

void TextWindowsTest::textLines_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("centred");

    QTest::newRow("credits: rule of 26 hyphens") << "credits" << 4 << QString(26, '-') << true;
    QTest::newRow("credits: testers heading") << "credits" << 7 << "Les bêta-testeurs suivants :" << false;
    QTest::newRow("credits: the anonymous ones") << "credits" << 11 << "- Tous les autres anonymes." << false;
    // A line made of blanks alone must keep them; trimming it would leave an empty text.
    QTest::newRow("credits: 24 blanks") << "credits" << 16 << QString(24, ' ') << false;
    QTest::newRow("credits: ornament") << "credits" << 25 << "(Ooo--------------------------------ooO)" << true;
    QTest::newRow("licence: title") << "licence" << 1 << "CONTRAT DE LICENCE" << true;
    QTest::newRow("licence: rule of 19 equals signs") << "licence" << 7 << QString(19, '=') << true;
    QTest::newRow("licence: 25 blanks") << "licence" << 9 << QString(25, ' ') << false;
    QTest::newRow("licence: conditions heading")
        << "licence" << 17 << "     CONDITIONS GÉNÉRALES DE LA LICENCE " << false;
    // The lines on which the eight numbered conditions begin. Adding or removing a line in the
    // licence shifts every later entry, as well as the line numbers used in settingsInTheTexts.
    const int conditionStarts[] = {19, 25, 29, 32, 39, 43, 54, 58};
    for (int i = 0; i < 8; ++i) {
        const int line = conditionStarts[i];
        QTest::addRow("licence: condition %d starts on line %d", i + 1, line)
            << "licence" << line << QStringLiteral(" %1. ").arg(i + 1) << false;
        QTest::addRow("licence: empty line before line %d", line) << "licence" << line - 1 << "" << false;
    }
    QTest::newRow("licence: country last") << "licence" << 67 << "     France" << false;
}

void TextWindowsTest::textLines() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QFETCH(bool, centred);
    const auto lines = kind == "credits" ? creditsLines() : licenceLines();
    QCOMPARE(int(lines.size()), kind == "credits" ? 30 : 67);
    const QString line = lineOf(lines, number);
    // A numbered condition is checked by its start; every other line whole.
    if (expected.startsWith(' ') && expected.endsWith(". ")) {
        // Only the conditions' expected texts both start with a blank and end in ". "; the rows of
        // pure blanks fail the second half and are compared whole.
        QVERIFY2(line.startsWith(expected), qPrintable(line));
        // The line after a condition's first must be indented by five blanks.
        QVERIFY(lineOf(lines, number + 1).startsWith(QStringLiteral("     ")));
    } else {
        QCOMPARE(line, expected);
    }
    QCOMPARE(lines.at(static_cast<std::size_t>(number - 1)).centred, centred);
}

// The expected values come from the same info functions that hold the settings, so changing an
// address or a name there needs no change here. Only the line numbers and the fixed wording are
// pinned.
void TextWindowsTest::settingsInTheTexts() {
    const auto credits = creditsLines();
    QVERIFY(lineOf(credits, 1).contains(info::publisherUrl()));
    QVERIFY(lineOf(credits, 27).startsWith(info::authorName()));
    QVERIFY(lineOf(credits, 27).endsWith(QStringLiteral("webmaster/développeur de")));
    QCOMPARE(lineOf(credits, 28), info::publisherUrl());
    QCOMPARE(lineOf(credits, 29), info::authorEmail());

    const auto licence = licenceLines();
    QCOMPARE(lineOf(licence, 4), info::publisherUrl());
    QCOMPARE(lineOf(licence, 5), info::publisherName());
    QCOMPARE(lineOf(licence, 65), QStringLiteral("     ") + info::authorName());
    QCOMPARE(lineOf(licence, 66), QStringLiteral("     ") + info::authorEmail());
}

QTEST_MAIN(TextWindowsTest)
#include "tst_text_windows.moc"
