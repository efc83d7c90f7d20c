#pragma once

#include <QByteArray>
#include <QDialog>

#include "app/RunController.h"

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class ReviewModel;

// The review of a file before its result is saved: every person the run would change, with a
// checkbox, the NAME line and the given name and surname before and after, each opening on the
// lines that change; a search, "Tout cocher" and "Tout décocher" (over the persons the search
// shows), the count of persons chosen, and the list of those chosen saved to a file or taken back
// from one (the list that quintolane-cli --only-from reads). "Enregistrer" asks for the run of the
// chosen persons (saveChosen) and closes the window; "Annuler" closes it, once the user has said
// so when the choice was changed. Space turns over the choice of the selected persons, Enter saves
// (from the search field it goes to the list), Escape cancels. Nothing here waits: the window and
// its dialogs and boxes tell their ends by signals.
class ReviewDialog : public QDialog {
    Q_OBJECT

public:
    ReviewDialog(const ReviewedFile& file, QWidget* parent = nullptr);

    // Saves the list of the identifiers chosen to `path`, or takes the choice back from the list
    // at `path`; the list's dialogs end here. Errors are told in a box.
    void saveListTo(const QString& path);
    void loadListFrom(const QString& path);

public Q_SLOTS:
    void reject() override;

Q_SIGNALS:
    // "Enregistrer": the run that changes the records chosen, and only them.
    void saveChosen(const RunRequest& request);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void save();
    void showChosenCount();
    void openListDialog(bool saving);

    ReviewedFile m_file;
    ReviewModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QTreeView* m_list = nullptr;
    QLabel* m_chosenCount = nullptr;
    QLabel* m_listState = nullptr;
    QPushButton* m_saveButton = nullptr;
    QFileDialog* m_listDialog = nullptr;
};
