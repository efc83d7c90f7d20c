// The review before saving: its list over a file of a hundred thousand persons (search, ticking
// all or none, the result of the persons ticked, the list of choices kept and taken back), and the
// whole way in the window, from the menu item to the saved result, by the keyboard.

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/ApplicationSetup.h"
#include "app/LocalPath.h"
#include "app/MainWindow.h"
#include "app/MessageBox.h"
#include "app/ReviewDialog.h"
#include "app/ReviewModel.h"
#include "core/IdentifierList.h"
#include "core/NameSwapReview.h"
#include "core/NameSwapRun.h"
#include "core/RecordChoice.h"
#include "tests/app/AppTestSupport.h"

using apptest::control;

namespace {

// The macro is a string literal given by the build, joined to "/" at compile time.
QByteArray fixture(const char* name) {
    return apptest::readFile(QStringLiteral(QUINTOLANE_TEST_FIXTURES "/") + QLatin1String(name));
}

// A person whose given name and surname are `given` and `surname`, as the file writes it, and as
// the swap writes it.
struct Person {
    std::string written;
    std::string swapped;
};

// Builds the two forms of one record, five lines each. The swap exchanges the values of GIVN and
// SURN and leaves the tags in their places; the NAME line is the same in both. For person 12 of
// the big file, "2 GIVN Prenom12" becomes "2 GIVN Nom12" and "2 SURN Nom12" becomes "2 SURN
// Prenom12".
Person person(int number, const std::string& given, const std::string& surname) {
    const std::string header = "0 @I" + std::to_string(number) + "@ INDI\r\n";
    const std::string name = "1 NAME " + given + " /" + surname + "/\r\n";
    return {header + name + "2 GIVN " + given + "\r\n2 SURN " + surname + "\r\n1 SEX F\r\n",
            header + name + "2 GIVN " + surname + "\r\n2 SURN " + given + "\r\n1 SEX F\r\n"};
}

// The persons of the big file: "Prenom12 /Nom12/"…, and one with accents.
constexpr int kPersons = 100000;
// Must not begin with 7: this person's name holds no number, so it would be missing from the count
// of the "Nom7" search and from the sums built on it.
constexpr int kAccented = 4242;

Person bigFilePerson(int number) {
    if (number == kAccented) {
        return person(number, "Émile", "Lefèvre");
    }
    return person(number, "Prenom" + std::to_string(number), "Nom" + std::to_string(number));
}

// Makes `folder` the current one (a run also makes its file's folder current) and leaves it before
// the folder goes: Windows cannot remove the current folder.
class CurrentFolder {
public:
    // Declare the object after the QTemporaryDir it points into: locals are destroyed in reverse
    // order, so the current folder is left before the directory is removed.
    explicit CurrentFolder(const QString& folder) { QDir::setCurrent(folder); }
    ~CurrentFolder() { QDir::setCurrent(QDir::tempPath()); }
    // A copy would leave the folder when it is destroyed, while the original still counts on it.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
};

}  // namespace

// There is no init() here: each test builds its own folders, window or dialog. What the tests
// share is the application object and the static state of MessageBox, which a test has to put
// back.
class ReviewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void modelOfAHundredThousandPersons();
    void keyboardReviewSavesOnlyThePersonsTicked();
    void escapeWithTheFirstChoiceWritesNothing();
    void listOfChoicesIsKeptPrivateAndTakenBack_data();
    void listOfChoicesIsKeptPrivateAndTakenBack();
    void hintOfTheListIsACommandTheShellReads_data();
    void hintOfTheListIsACommandTheShellReads();
};

void ReviewTest::initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // A native dialog is not made of Qt widgets that a test can find and fill in, so Qt's own is
    // asked for before the first one opens.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    configureApplication(*qApp);
}

void ReviewTest::modelOfAHundredThousandPersons() {
    std::string source = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int number = 1; number <= kPersons; ++number) {
        source += bigFilePerson(number).written;
    }
    source += "0 TRLR\r\n";
    // The model gets the finished review, not the text. As given name and surname differ for each
    // person, all of them are in it, and all start ticked.
    ReviewModel model(quintolane::reviewNameSwapInBytes(source));
    QSignalSpy counts(&model, &ReviewModel::chosenCountChanged);
    QCOMPARE(model.rowCount(), kPersons);
    QCOMPARE(model.chosenCount(), kPersons);
    QVERIFY(model.allArePersons());
    const QModelIndex first = model.index(0, ReviewModel::RecordColumn);
    QCOMPARE(first.data().toString(), QStringLiteral("@I1@"));
    QCOMPARE(model.index(0, ReviewModel::NameColumn).data().toString(), QStringLiteral("Prenom1 /Nom1/"));
    QCOMPARE(model.index(0, ReviewModel::GivenNameColumn).data().toString(), QStringLiteral("Prenom1 → Nom1"));
    QCOMPARE(model.index(0, ReviewModel::SurnameColumn).data().toString(), QStringLiteral("Nom1 → Prenom1"));
    QCOMPARE(model.rowCount(first), 3);
    QCOMPARE(model.index(1, 0, first).data().toString(), QStringLiteral("ligne 5 : 2 GIVN Prenom1 → 2 GIVN Nom1"));

    // A search finds a person whatever the case and the accents, by name or by identifier.
    model.setFilter(QStringLiteral("  lefevre EMILE "));
    QCOMPARE(model.shownCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("@I4242@"));
    model.setFilter(QStringLiteral("@I99999@"));
    QCOMPARE(model.shownCount(), 1);
    model.setFilter(QStringLiteral("Personne Inconnue"));
    QCOMPARE(model.rowCount(), 0);

    // "Tout décocher" and "Tout cocher" act on the persons shown only.
    model.setFilter(QStringLiteral("Nom7"));
    // The persons whose number begins with 7: 7 itself, 70 to 79, 700 to 799, 7000 to 7999 and
    // 70000 to 79999, which makes 11111. "Prenom7" contains the same letters but belongs to the
    // same persons, so it adds none.
    QCOMPARE(model.shownCount(), 1 + 10 + 100 + 1000 + 10000);
    model.chooseAllShown(false);
    // 100000 - 11111 leaves 88889 ticked, and the last signal must carry that same number.
    QCOMPARE(model.chosenCount(), kPersons - model.shownCount());
    QCOMPARE(counts.last().front().toInt(), model.chosenCount());
    // Ticks again the numbers that begin with 77: 1 + 10 + 100 + 1000 = 1111. The other 10000 that
    // begin with 7 are hidden by this search and stay unticked.
    model.setFilter(QStringLiteral("nom77"));
    model.chooseAllShown(true);
    model.setFilter({});
    QCOMPARE(model.shownCount(), kPersons);
    // Rows count from 0, so person 4242 is at row 4241. This holds only once the search has been
    // cleared, because a row number counts the persons shown.
    QVERIFY(model.setData(model.index(kAccented - 1, 0), Qt::Unchecked, Qt::CheckStateRole));
    // Unticked by "Nom7", ticked again by "nom77", then the accented person: 89999 remain.
    const int chosen = kPersons - 11111 + 1111 - 1;
    QCOMPARE(model.chosenCount(), chosen);

    // The result of the persons ticked: those swapped, the others as they were.
    const auto isChosen = [](int number) {
        const std::string digits = std::to_string(number);
        return number != kAccented && (!digits.starts_with('7') || digits.starts_with("77"));
    };
    std::string expected = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int number = 1; number <= kPersons; ++number) {
        const Person one = bigFilePerson(number);
        expected += isChosen(number) ? one.swapped : one.written;
    }
    expected += "0 TRLR\r\n";
    quintolane::PassOptions options;
    // Only swaps the records named and copies the others. The identifiers come from the model, so
    // the comparison below tests the ticks and the swap together.
    options.choice = std::make_shared<const quintolane::RecordChoice>(quintolane::RecordChoice::Kind::Only,
                                                                      model.chosenIdentifiers());
    // Compared with == inside QVERIFY, so that a failure does not print two texts of several
    // megabytes.
    QVERIFY(quintolane::swapNamesInBytes(source, nullptr, options) == expected);

    // The list of choices, kept and taken back by another review of the same file.
    const std::string list = quintolane::identifierListText("Choix", model.chosenForList());
    // A new review has everyone ticked, so reaching the same count means that chooseListed also
    // unticks the persons who are not in the list.
    ReviewModel resumed(quintolane::reviewNameSwapInBytes(source));
    const std::vector<std::string> missing =
        resumed.chooseListed(quintolane::parseIdentifierList(list + "@I0@\n", "choix.txt"));
    QCOMPARE(missing, std::vector<std::string>{"@I0@"});
    QCOMPARE(resumed.chosenCount(), chosen);
    QCOMPARE(resumed.chosenIdentifiers(), model.chosenIdentifiers());
}

void ReviewTest::keyboardReviewSavesOnlyThePersonsTicked() {
    QTemporaryDir inputs;
    QTemporaryDir outputs;
    QVERIFY(inputs.isValid() && outputs.isValid());
    const QString source = apptest::writeFile(inputs.path(), QStringLiteral("famille.ged"), fixture("famille.ged"));
    // Declared between the temporary folders and the window: at the end the window goes first,
    // then the current folder is left, then the two directories are removed.
    const CurrentFolder current(inputs.path());
    MainWindow window(apptest::resultsIn(outputs.path() + u'/'));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QObject watchers;
    QString intro;
    QStringList rows;
    QString countAfterSpace;
    // Set up before the run, because the dialog appears while watchRun is under way. The texts are
    // copied into locals here, as the dialog closes on Enter and the checks come after the run.
    apptest::whenShown(&watchers, QStringLiteral("DlgVerification"), [&](QWidget* dialog) {
        intro = dialog->findChild<QLabel*>(QStringLiteral("lblVerification"))->text();
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("lstFiches"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            rows << list->model()->index(row, 0).data().toString();
        }
        // The focus is on the list, on its first person: down to the second, Space, then Enter.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        // Read between Space and Enter, while the dialog is still open with the new count.
        countAfterSpace = dialog->findChild<QLabel*>(QStringLiteral("lblChoisies"))->text();
        QTest::keyClick(list, Qt::Key_Return);
    });
    auto* review = window.findChild<QAction*>(QStringLiteral("MMVerifier"));
    const apptest::RunSeen seen = apptest::watchRun(
        window, [review] { review->trigger(); }, source);

    QVERIFY(seen.ended);
    QVERIFY2(seen.savedNotice.startsWith(QStringLiteral("SAUVEGARDE RÉALISÉE AVEC SUCCÈS")),
             qPrintable(seen.savedNotice));
    QVERIFY2(intro.startsWith(QStringLiteral("3 personnes de « famille.ged » seraient changées.")), qPrintable(intro));
    QCOMPARE(rows, (QStringList{"@I1@", "@I2@", "@I4@"}));
    // Three ticked at first; Down moves to @I2@ and Space unticks it.
    QCOMPARE(countAfterSpace, QStringLiteral("2 personnes choisies sur 3"));
    const QStringList saved = apptest::filesIn(outputs.path());
    QCOMPARE(saved.size(), 1);
    quintolane::PassOptions options;
    // The expected bytes come from the opposite kind of choice: everyone but I2, where the
    // window's run worked from the persons ticked. The identifier is given here without its @
    // signs.
    options.choice = std::make_shared<const quintolane::RecordChoice>(quintolane::RecordChoice::Kind::Skip,
                                                                      std::vector<std::string>{"I2"});
    const std::string expected = quintolane::swapNamesInBytes(fixture("famille.ged").toStdString(), nullptr, options);
    QCOMPARE(apptest::readFile(outputs.filePath(saved.front())).toStdString(), expected);
    // Both sides of the comparison come from the same swap code, so these two lines check the
    // expected text itself: one person left as written, one swapped.
    QVERIFY(expected.find("2 SURN Martin\r\n2 GIVN Marie\r\n") != std::string::npos);
    QVERIFY(expected.find("2 GIVN Dupont\r\n2 SURN Jean Pierre\r\n") != std::string::npos);
}

void ReviewTest::escapeWithTheFirstChoiceWritesNothing() {
    QTemporaryDir inputs;
    QTemporaryDir outputs;
    QVERIFY(inputs.isValid() && outputs.isValid());
    const QString source = apptest::writeFile(inputs.path(), QStringLiteral("famille.ged"), fixture("famille.ged"));
    const CurrentFolder current(inputs.path());
    MainWindow window(apptest::resultsIn(outputs.path() + u'/'));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QObject watchers;
    apptest::answerFileDialog(&watchers, source);
    bool closed = false;
    apptest::whenShown(&watchers, QStringLiteral("DlgVerification"), [&closed](QWidget* dialog) {
        // Connected before the key is sent, so that the signal cannot be missed. It is rejected()
        // that is awaited: a dialog that closed by accepting would not set the flag.
        QObject::connect(qobject_cast<QDialog*>(dialog), &QDialog::rejected, dialog, [&closed] { closed = true; });
        QTest::keyClick(dialog->findChild<QTreeView*>(QStringLiteral("lstFiches")), Qt::Key_Escape);
    });
    window.findChild<QAction*>(QStringLiteral("MMVerifier"))->trigger();
    // The review may open after trigger() has returned, so the flag is polled with the event loop
    // running, for at most 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(closed, 30000);
    // The dialog has to be deleted, not just hidden: a hidden one would still be found among the
    // window's children.
    QTRY_VERIFY(window.findChild<ReviewDialog*>() == nullptr);
    QVERIFY(control<QPushButton>(window, "btnGet")->isEnabled());
    QVERIFY(apptest::filesIn(outputs.path()).isEmpty());
}

void ReviewTest::listOfChoicesIsKeptPrivateAndTakenBack_data() {
    QTest::addColumn<QString>("folderName");
    QTest::newRow("plain") << QStringLiteral("arbres");
    // Names a Windows code page cannot write, as a user's folders often are.
    QTest::newRow("accents") << QStringLiteral("Généalogie de Hélène");
    QTest::newRow("other scripts") << QStringLiteral("Семья Γενεαλογία");
}

void ReviewTest::listOfChoicesIsKeptPrivateAndTakenBack() {
    QFETCH(QString, folderName);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = temporary.filePath(folderName);
    // The folder name goes through the whole path: the tree is written there, and the list is
    // saved, read back and named in a message from there.
    QVERIFY(QDir().mkdir(folder));
    const QByteArray bytes = fixture("famille.ged");
    const QString source = apptest::writeFile(folder, QStringLiteral("famille.ged"), bytes);
    // The tree can be read by its owner alone. This is set before the list is written, since the
    // list beside it must not be open to more people than that.
    QVERIFY(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Both dialogs below are built from this one review, so the second starts with all three
    // persons ticked and knows nothing of the first but what the list tells it.
    const ReviewedFile reviewed{localPathOfName(source), quintolane::reviewNameSwapInBytes(bytes.toStdString())};
    const QString list = QDir(folder).filePath(QStringLiteral("choix-famille.txt"));

    // A list saved twice: the second replaces the first.
    ReviewDialog first(reviewed);
    auto* rows = first.findChild<QTreeView*>(QStringLiteral("lstFiches"));
    // The first list names three persons. @I1@ is then unticked and the list saved again; had the
    // second text been added to the first, @I1@ would still be read back.
    first.saveListTo(list);
    QVERIFY(rows->model()->setData(rows->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    first.saveListTo(list);
    QVERIFY2(
        first.findChild<QLabel*>(QStringLiteral("lblListe"))->text().startsWith(QStringLiteral("Liste enregistrée")),
        qPrintable(first.findChild<QLabel*>(QStringLiteral("lblListe"))->text()));
    QCOMPARE(quintolane::readIdentifierList(filesystemPath(localPathOfName(list))),
             (std::vector<std::string>{"@I2@", "@I4@"}));
    // Exactly these two files: replacing the list leaves no temporary file or older copy in the
    // user's folder.
    QCOMPARE(apptest::filesIn(folder), (QStringList{"choix-famille.txt", "famille.ged"}));
#ifndef Q_OS_WIN
    // Windows gives a new file the access of its folder, which holds the tree too; Qt reads no
    // access list there, only the read-only mark.
    QCOMPARE(QFile::permissions(list) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
#endif

    ReviewDialog second(reviewed);
    second.loadListFrom(list);
    QCOMPARE(second.findChild<QLabel*>(QStringLiteral("lblChoisies"))->text(),
             QStringLiteral("2 personnes choisies sur 3"));
    QVERIFY2(second.findChild<QLabel*>(QStringLiteral("lblListe"))->text().startsWith(QStringLiteral("Liste reprise")),
             qPrintable(second.findChild<QLabel*>(QStringLiteral("lblListe"))->text()));

    // A list that has gone meanwhile: a box names it as the system writes names, the choice stays.
    const QString gone = QDir(folder).filePath(QStringLiteral("choix-disparu.txt"));
    // The answer and the record are static. The old record is dropped first, so that a box found
    // afterwards comes from this load, and the answer given in advance keeps the box from waiting
    // for a user.
    MessageBox::forgetLastAnswered();
    MessageBox::setNextAnswer(QMessageBox::Ok);
    second.loadListFrom(gone);
    // Taken back at once, or a later box in this process would be answered too.
    MessageBox::setNextAnswer(QMessageBox::NoButton);
    const auto box = MessageBox::lastAnswered();
    QVERIFY(box.has_value());
    // Compared up to the colon only; the words after it are not checked.
    QVERIFY2(box->text.startsWith(QStringLiteral("Impossible d'ouvrir la liste « ") + QDir::toNativeSeparators(gone) +
                                  QStringLiteral(" » : ")),
             qPrintable(box->text));
    QCOMPARE(second.findChild<QLabel*>(QStringLiteral("lblChoisies"))->text(),
             QStringLiteral("2 personnes choisies sur 3"));
}

void ReviewTest::hintOfTheListIsACommandTheShellReads_data() {
    QTest::addColumn<QString>("treeName");
    QTest::addColumn<QString>("typed");  // the tree's name in the hint, on Windows
    QTest::addColumn<QString>("word");   // the tree's word once a POSIX shell has read the hint
    QTest::newRow("plain") << QStringLiteral("famille.ged") << QStringLiteral("famille.ged")
                           << QStringLiteral("famille.ged");
    QTest::newRow("blanks") << QStringLiteral("ma famille.ged") << QStringLiteral("\"ma famille.ged\"")
                            << QStringLiteral("ma famille.ged");
    // The apostrophe would open a quoted string in a POSIX shell, and the blank and the
    // parentheses mean something to it too, so the hint has to escape them all.
    QTest::newRow("quotes and accents") << QStringLiteral("l'arbre d'Hélène (2024).ged")
                                        << QStringLiteral("\"l'arbre d'Hélène (2024).ged\"")
                                        << QStringLiteral("l'arbre d'Hélène (2024).ged");
    QTest::newRow("what a shell expands")
        << QStringLiteral("$HOME & ~ ; `x`.ged") << QStringLiteral("\"$HOME & ~ ; `x`.ged\"")
        << QStringLiteral("$HOME & ~ ; `x`.ged");
    // Not an option to the tool: the same file, from the current folder.
    QTest::newRow("a leading dash") << QStringLiteral("-famille.ged") << QStringLiteral(".\\-famille.ged")
                                    << QStringLiteral("./-famille.ged");
    QTest::newRow("a leading dash and a blank")
        << QStringLiteral("-ma famille.ged") << QStringLiteral("\".\\-ma famille.ged\"")
        << QStringLiteral("./-ma famille.ged");
}

void ReviewTest::hintOfTheListIsACommandTheShellReads() {
    QFETCH(QString, treeName);
    QFETCH(QString, typed);
    QFETCH(QString, word);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bytes = fixture("famille.ged");
    const QString source = apptest::writeFile(folder.path(), treeName, bytes);
    ReviewDialog review(ReviewedFile{localPathOfName(source), quintolane::reviewNameSwapInBytes(bytes.toStdString())});
    // Only the last extension goes: "ma famille.ged" gives "choix-ma famille.txt". With
    // "-famille.ged" the list is "choix--famille.txt", which does not begin with a dash, so only
    // the tree's name needs the "./" in front.
    const QString listName = QStringLiteral("choix-") + QFileInfo(treeName).completeBaseName() + QStringLiteral(".txt");
    const QString list = QDir(folder.path()).filePath(listName);
    review.saveListTo(list);

    QFile saved(list);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The hint is the second line of the saved list; section() counts from 0.
    const QString heading = QString::fromUtf8(saved.readAll()).section(u'\n', 1, 1);
    const QString lead = QStringLiteral("# Pour ne changer qu'elles sans la fenêtre : quintolane-cli ");
    QVERIFY2(heading.startsWith(lead), qPrintable(heading));
    const QString words = heading.mid(lead.size());
#ifdef Q_OS_WIN
    // The list's name takes quotes when it holds a blank, like the tree's name in the `typed`
    // column.
    const QString typedList = listName.contains(u' ') ? u'"' + listName + u'"' : listName;
    QCOMPARE(words, QStringLiteral("--only-from ") + typedList + u' ' + typed);
    Q_UNUSED(word);
#else
    Q_UNUSED(typed);
    // The words as a POSIX shell splits them, one a line.
    QProcess shell;
    // The hint is passed on as it stands, with no quoting added, so the shell splits and expands
    // it as if it had been typed. printf takes the place of the tool and reuses its format for
    // each argument, which puts one word on each line.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + words});
    QVERIFY(shell.waitForFinished());
    // Exactly three words: a name cut at a blank would give more, and a name expanded by the shell
    // would differ. The empty part after the last line break is dropped.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("--only-from"), listName, word}));
#endif
}

QTEST_MAIN(ReviewTest)
#include "tst_review.moc"
