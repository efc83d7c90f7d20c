/*
 * Shows the records that a run would change, lets the user tick the ones to keep, and sends the
 * choice out as a run request. The ticks live in the ReviewModel: the search, the buttons and the
 * Space key act on it, and its signals bring showChosenCount() to refresh the count and the save
 * button. save() emits saveChosen() with the ticked identifiers and closes the dialog, while
 * reject() asks first if ticks would be lost. The choice can also be written to a text file and
 * taken up again, through one file dialog that openListDialog() makes at first use and shares
 * between both directions.
 */
#include "app/ReviewDialog.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/CommandLineWord.h"
#include "app/LocalPath.h"
#include "app/MessageBox.h"
#include "app/QtLocaleFigures.h"
#include "app/ReviewModel.h"
#include "core/IdentifierList.h"
#include "core/NameSwapReview.h"
#include "core/RecordChoice.h"
#include "core/SystemErrorText.h"
#include "core/TextHelpers.h"

namespace {

const QString kTitle = QStringLiteral("Quintolane");

// Returns the pointer it was given, so that a control can be made, named and stored in one
// expression.
template <typename Control>
Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

QString grouped(qint64 number) {
    return QString::fromStdString(
        quintolane::groupThousands(number, localeFigures(QLocale::system()).thousandsSeparator));
}

// "1 personne", "12 personnes".
QString counted(qint64 number, const QString& one, const QString& many) {
    // Only exactly 1 takes the singular; 0 takes the plural form, as in "0 personnes".
    return grouped(number) + u' ' + (number == 1 ? one : many);
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* made = named(new QPushButton(caption, parent), name);
    // Enter saves, whatever button has the focus; Space clicks the focused one.
    made->setAutoDefault(false);
    return made;
}

}  // namespace

// `file.review` must not be null: the counts of the summary are read through it at once. The
// connections come after all the controls are made, and the first count is then shown by hand.
ReviewDialog::ReviewDialog(const ReviewedFile& file, QWidget* parent)
    : QDialog(parent), m_file(file), m_model(new ReviewModel(file.review, this)) {
    setObjectName(QStringLiteral("DlgVerification"));
    const QString fileName = QFileInfo(shownLocalPath(file.sourcePath)).fileName();
    setWindowTitle(QStringLiteral("Vérifier avant d'enregistrer : ") + fileName);
    setSizeGripEnabled(true);

    const qint64 persons = static_cast<qint64>(file.review->personCount());
    // The records that are not persons are what remains of the total: 12 records with 10 persons
    // read "10 personnes et 2 autres fiches de « … » seraient changées". With no others that part
    // is left out.
    const qint64 others = static_cast<qint64>(file.review->recordCount()) - persons;
    QString summary = counted(persons, QStringLiteral("personne"), QStringLiteral("personnes")) +
                      (others == 0 ? QString()
                                   : QStringLiteral(" et ") + counted(others, QStringLiteral("autre fiche"),
                                                                      QStringLiteral("autres fiches"))) +
                      QStringLiteral(" de « ") + fileName + QStringLiteral(" » ") +
                      (persons + others == 1 ? QStringLiteral("serait changée") : QStringLiteral("seraient changées"));
    summary += persons + others == 0 ? QStringLiteral(" : le résultat serait le fichier tel qu'il est.")
                                     : QStringLiteral(
                                           ". Décochez celles qui sont déjà justes : seules les fiches cochées "
                                           "seront changées.");
    auto* intro = named(new QLabel(summary, this), "lblVerification");
    intro->setWordWrap(true);

    auto* searchLabel = new QLabel(QStringLiteral("&Rechercher :"), this);
    m_search = named(new QLineEdit(this), "EdtRecherche");
    m_search->setPlaceholderText(QStringLiteral("nom, prénom ou identifiant"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);

    m_list = named(new QTreeView(this), "lstFiches");
    // Every row has the height of one line of text: the view need not measure a hundred thousand.
    m_list->setUniformRowHeights(true);
    // The model has to be set before the columns are sized below: the header has no sections to
    // resize until the model gives it columns.
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setAlternatingRowColors(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFontMetrics metrics(m_list->font());
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(true);
    // The widths are measured in the list's own font, from a sample identifier and from multiples
    // of the letter M, so that they grow with the user's font size. The last column takes the room
    // left over.
    header->resizeSection(ReviewModel::RecordColumn, metrics.horizontalAdvance(QStringLiteral("@I123456@")) + 64);
    header->resizeSection(ReviewModel::NameColumn, metrics.horizontalAdvance(QStringLiteral("M")) * 24);
    header->resizeSection(ReviewModel::GivenNameColumn, metrics.horizontalAdvance(QStringLiteral("M")) * 20);
    // The lines under a record are as wide as the list.
    connect(m_list, &QTreeView::expanded, this, [this](const QModelIndex& record) {
        // Done when a record is opened, and for its own lines only, so that a long list costs
        // nothing for the records that stay closed.
        for (int row = 0; row < m_model->rowCount(record); ++row) {
            m_list->setFirstColumnSpanned(row, record, true);
        }
    });

    auto* chooseAll = button(QStringLiteral("Tout &cocher"), "btnToutCocher", this);
    auto* chooseNone = button(QStringLiteral("Tout &décocher"), "btnToutDecocher", this);
    chooseAll->setToolTip(QStringLiteral("Coche toutes les fiches que la liste montre"));
    chooseNone->setToolTip(QStringLiteral("Décoche toutes les fiches que la liste montre"));
    m_chosenCount = named(new QLabel(this), "lblChoisies");

    auto* saveList = button(QStringLiteral("Enregistrer la &liste…"), "btnEnregistrerListe", this);
    auto* loadList = button(QStringLiteral("&Reprendre une liste…"), "btnReprendreListe", this);
    saveList->setToolTip(
        QStringLiteral("Enregistre les identifiants cochés dans un fichier texte, pour reprendre plus tard ou "
                       "pour quintolane-cli --only-from"));
    loadList->setToolTip(QStringLiteral("Coche les fiches d'une liste enregistrée, et elles seules"));
    m_listState = named(new QLabel(this), "lblListe");
    m_listState->setWordWrap(true);

    // Made without button(), which would turn autoDefault off: this is the one button that Enter
    // is meant to press.
    m_saveButton = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "btnEnregistrer");
    m_saveButton->setDefault(true);
    m_saveButton->setToolTip(QStringLiteral("Enregistre le résultat, où seules les fiches cochées sont changées"));
    auto* cancel = button(QStringLiteral("Annuler"), "btnAnnuler", this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* chooseRow = new QHBoxLayout;
    chooseRow->addWidget(chooseAll);
    chooseRow->addWidget(chooseNone);
    chooseRow->addSpacing(12);
    chooseRow->addWidget(m_chosenCount, 1);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(saveList);
    listRow->addWidget(loadList);
    listRow->addSpacing(12);
    listRow->addWidget(m_listState, 1);
    auto* endRow = new QHBoxLayout;
    endRow->addStretch(1);
    endRow->addWidget(m_saveButton);
    endRow->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(searchRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(chooseRow);
    layout->addLayout(listRow);
    layout->addLayout(endRow);

    connect(m_search, &QLineEdit::textChanged, m_model, &ReviewModel::setFilter);
    // Both buttons act on the records that the search leaves in the list, not on the whole review.
    connect(chooseAll, &QPushButton::clicked, m_model, [this] { m_model->chooseAllShown(true); });
    connect(chooseNone, &QPushButton::clicked, m_model, [this] { m_model->chooseAllShown(false); });
    // The text gives the number of records shown as well as the number chosen, so a reset of the
    // model has to refresh it just as a change of the choice does.
    connect(m_model, &ReviewModel::chosenCountChanged, this, &ReviewDialog::showChosenCount);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReviewDialog::showChosenCount);
    connect(saveList, &QPushButton::clicked, this, [this] { openListDialog(true); });
    connect(loadList, &QPushButton::clicked, this, [this] { openListDialog(false); });
    connect(m_saveButton, &QPushButton::clicked, this, &ReviewDialog::save);
    connect(cancel, &QPushButton::clicked, this, &ReviewDialog::reject);
    // The dialog sees the keys of these two controls before they do; eventFilter() decides which
    // ones it keeps.
    m_list->installEventFilter(this);
    m_search->installEventFilter(this);
    // The model was filled before the connections were made, so no signal brings the first text or
    // the first state of the save button.
    showChosenCount();

    resize(1000, 640);
    // The parent's screen is asked first, since the dialog has not been shown yet. The size is
    // kept within nine tenths of the free area: on 1024 x 600 the wanted 1000 x 640 becomes 921 x
    // 540.
    if (const QScreen* where = parent != nullptr ? parent->screen() : screen()) {
        const QRect area = where->availableGeometry();
        resize(std::min(width(), area.width() * 9 / 10), std::min(height(), area.height() * 9 / 10));
    }
    m_list->setFocus();
    // With an empty list there is no row to make current.
    if (m_model->shownCount() > 0) {
        m_list->setCurrentIndex(m_model->index(0, 0));
    }
}

// With 3 persons ticked out of 12 while the search shows 5, the text is "3 personnes choisies sur
// 12 (5 montrées)". The part in brackets appears only when some records are hidden.
void ReviewDialog::showChosenCount() {
    const qint64 total = m_model->recordCount();
    const qint64 chosen = m_model->chosenCount();
    QString text = m_model->allArePersons()
                       ? counted(chosen, QStringLiteral("personne choisie"), QStringLiteral("personnes choisies"))
                       : counted(chosen, QStringLiteral("fiche choisie"), QStringLiteral("fiches choisies"));
    text += QStringLiteral(" sur ") + grouped(total);
    if (m_model->shownCount() != total) {
        text += QStringLiteral(" (") + grouped(m_model->shownCount()) + QStringLiteral(" montrées)");
    }
    // save() hands the choice on as identifiers, so a record that has none could not be named in
    // it; the user is told how many there are.
    if (m_model->unchoosableCount() != 0) {
        text += QStringLiteral(" ; ") + counted(m_model->unchoosableCount(),
                                                QStringLiteral("fiche sans identifiant ne peut être choisie"),
                                                QStringLiteral("fiches sans identifiant ne peuvent être choisies"));
    }
    m_chosenCount->setText(text);
    // Without a single tick there is nothing to save, and save() checks the same condition itself.
    m_saveButton->setEnabled(chosen > 0);
}

// Returning true ends the key press here, so that neither the control nor the dialog acts on it;
// other events go on to the base class.
bool ReviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Space with Ctrl or Shift is left to the view, which uses it for the selection.
    if (watched == m_list && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // One index for each selected row: taking the indexes of all the columns would name the
        // same record several times. With nothing selected, the current row stands in.
        QModelIndexList chosen = m_list->selectionModel()->selectedRows(0);
        if (chosen.isEmpty() && m_list->currentIndex().isValid()) {
            chosen << m_list->currentIndex();
        }
        m_model->toggle(chosen);
        return true;
    }
    // Enter in the search goes to the persons found rather than saving; so does the down arrow.
    if (watched == m_search &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down)) {
        m_list->setFocus();
        // A current row that is still valid is kept, so that going back to the list does not lose
        // the place; otherwise the first row shown becomes current.
        if (!m_list->currentIndex().isValid() && m_model->shownCount() > 0) {
            m_list->setCurrentIndex(m_model->index(0, 0));
        }
        // Passed on, Enter would travel from the search field up to the dialog and press the
        // default button, which saves.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The request goes out before the dialog closes, so directly connected receivers run while it is
// still open. Closing by accept() does not pass through reject(), hence no question about lost
// choices.
void ReviewDialog::save() {
    if (m_model->chosenCount() == 0) {
        return;
    }
    RunRequest request;
    request.choice = std::make_shared<const quintolane::RecordChoice>(quintolane::RecordChoice::Kind::Only,
                                                                      m_model->chosenIdentifiers());
    // The review goes along with the choice, so that the request says what the identifiers were
    // picked from.
    request.madeFrom = m_file.review;
    Q_EMIT saveChosen(request);
    accept();
}

// QDialog also calls this for Escape and for the window's close button, so the question protects
// the ticks on those ways out as well as on the cancel button.
void ReviewDialog::reject() {
    if (!m_model->choiceChanged()) {
        QDialog::reject();
        return;
    }
    MessageBox::question(this, kTitle,
                         QStringLiteral("Fermer la vérification sans enregistrer ? Les choix faits dans la liste "
                                        "seront perdus ; « Enregistrer la liste… » les garde pour plus tard."),
                         [this](MessageBox::Answer answer) {
                             if (answer == QMessageBox::Yes) {
                                 // The base class is called by name: calling reject() here would
                                 // ask the same question again. With another answer than Yes the
                                 // dialog stays open.
                                 QDialog::reject();
                             }
                         });
}

// The dialog is shown without waiting for it; its answer comes through finished(). The connection
// is made only when the dialog is created, so that each answer is handled once however often it is
// opened.
void ReviewDialog::openListDialog(bool saving) {
    if (m_listDialog == nullptr) {
        m_listDialog = named(new QFileDialog(this), "DlgListe");
        m_listDialog->setNameFilters(
            {QStringLiteral("Liste d'identifiants (*.txt)"), QStringLiteral("Tous les fichiers (*)")});
        m_listDialog->resize(800, 500);
        connect(m_listDialog, &QFileDialog::finished, this, [this](int answer) {
            // value(0) gives an empty string when nothing is selected, which is treated like a
            // cancelled dialog.
            const QString chosen = m_listDialog->selectedFiles().value(0);
            if (answer != QDialog::Accepted || chosen.isEmpty()) {
                return;
            }
            // The mode set at the latest opening tells which of the two buttons the answer belongs
            // to.
            if (m_listDialog->acceptMode() == QFileDialog::AcceptSave) {
                saveListTo(chosen);
            } else {
                loadListFrom(chosen);
            }
        });
    }
    const QFileInfo source(shownLocalPath(m_file.sourcePath));
    // The dialog keeps its settings from the last time, so each one that differs between saving
    // and loading is set again at every opening. AnyFile accepts a name that does not exist yet;
    // ExistingFile does not.
    m_listDialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    m_listDialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    m_listDialog->setWindowTitle(saving ? QStringLiteral("Enregistrer la liste des fiches choisies")
                                        : QStringLiteral("Reprendre une liste de fiches choisies"));
    m_listDialog->setDefaultSuffix(QStringLiteral("txt"));
    m_listDialog->setDirectory(source.absolutePath());
    if (saving) {
        // Only the last extension is dropped: "famille.ged" proposes "choix-famille.txt", and
        // "famille.v2.ged" proposes "choix-famille.v2.txt".
        m_listDialog->selectFile(QStringLiteral("choix-") + source.completeBaseName() + QStringLiteral(".txt"));
    }
    m_listDialog->setWindowModality(Qt::ApplicationModal);
    m_listDialog->show();
}

// Writes through QSaveFile, which fills a temporary file and gives it the wanted name only at
// commit(), so a failure leaves an earlier list of that name as it was.
void ReviewDialog::saveListTo(const QString& path) {
    const QString sourceName = QFileInfo(shownLocalPath(m_file.sourcePath)).fileName();
    const QString heading =
        QStringLiteral("Quintolane : fiches choisies dans « ") + sourceName + QStringLiteral(" », le ") +
        QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
        QStringLiteral(".\nPour ne changer qu'elles sans la fenêtre : quintolane-cli --only-from ") +
        commandLineWord(QFileInfo(path).fileName()) + u' ' + commandLineWord(sourceName);
    const std::string text = quintolane::identifierListText(heading.toStdString(), m_model->chosenForList());
    // It names persons: no more readable by others than the tree itself, from its first byte on and
    // so from the moment it takes its name. A file system without access rights (a FAT stick) keeps
    // what it has, as the tree there does.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The owner's bits all stay, and a bit of the group or of others stays only if the tree has
    // it: with a tree at 0640, a list created at 0644 ends at 0640. If the tree's rights cannot be
    // read, group and others get none.
    const QFileDevice::Permissions allowed = QFile::permissions(nameOfLocalPath(m_file.sourcePath)) | ~others;
    QSaveFile list(path);
    const bool opened = list.open(QIODevice::WriteOnly);
    if (opened) {
        list.setPermissions(list.permissions() & allowed);
    }
    // The order matters: writing is tried only on an opened file, and commit() is reached only
    // once the write has succeeded. Returning without commit() drops the temporary file.
    if (!opened || list.write(text.data(), static_cast<qint64>(text.size())) < 0 || !list.commit()) {
        MessageBox::critical(this, kTitle,
                             QStringLiteral("La liste « ") + QDir::toNativeSeparators(path) +
                                 QStringLiteral(" » n'a pas pu être enregistrée : ") + list.errorString());
        return;
    }
    m_listState->setText(QStringLiteral("Liste enregistrée : ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(" (") + grouped(m_model->chosenCount()) + QStringLiteral(" cochées)."));
}

// The whole list is read before the model is touched, so a file that cannot be read leaves the
// present ticks alone.
void ReviewDialog::loadListFrom(const QString& path) {
    std::vector<std::string> identifiers;
    try {
        // Made whole as the system writes names (on Windows with its own separators): an error
        // names the list that way.
        identifiers = quintolane::readIdentifierList(filesystemPath(absoluteLocalPath(localPathOfName(path))));
    } catch (const std::exception& error) {
        MessageBox::critical(this, kTitle, QString::fromStdString(quintolane::errorText(error)));
        return;
    }
    // What comes back are the identifiers that match no record here. They are reported beside the
    // count and do not stop the others from being ticked.
    const std::vector<std::string> missing = m_model->chooseListed(identifiers);
    QString state = QStringLiteral("Liste reprise : ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") +
                    grouped(m_model->chosenCount()) + QStringLiteral(" cochées).");
    if (!missing.empty()) {
        // A list from another tree could miss thousands, so the label names five at most: with 7
        // missing it gives the count 7, five identifiers and then dots; with 5 it names them all,
        // without dots.
        constexpr std::size_t kNamed = 5;
        QStringList named;
        for (std::size_t i = 0; i < std::min(kNamed, missing.size()); ++i) {
            named << QString::fromStdString(missing[i]);
        }
        state += u' ' +
                 counted(static_cast<qint64>(missing.size()), QStringLiteral("identifiant de la liste n'est"),
                         QStringLiteral("identifiants de la liste ne sont")) +
                 QStringLiteral(" dans aucune des fiches ci-dessus : ") + named.join(QStringLiteral(", ")) +
                 (missing.size() > kNamed ? QStringLiteral("...") : QString()) + u'.';
    }
    m_listState->setText(state);
}
