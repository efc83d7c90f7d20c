#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>

#include "core/IdentifierList.h"

namespace quintolane {
class NameSwapReview;
}  // namespace quintolane

// The records of a review as a list with a checkbox each: one row per record that the run would
// change, the persons first, then the other records; under each row, its NAME lines and rewritten
// lines. The texts of a row are made from the review when the row is shown, so that a list of a
// hundred thousand persons costs a few numbers per person. A record is chosen by its identifier:
// records that share one are chosen together, and a record without one cannot be chosen (a run of
// chosen records leaves it as it is). At first every record that can be chosen is.
class ReviewModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column : int { RecordColumn, NameColumn, GivenNameColumn, SurnameColumn, ColumnCount };

    explicit ReviewModel(std::shared_ptr<const quintolane::NameSwapReview> review, QObject* parent = nullptr);

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] bool hasChildren(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // Shows the records whose identifier or NAME line holds every word of `text`, whatever the
    // case and the accents; all of them for an empty text.
    void setFilter(const QString& text);
    // Chooses, or leaves out, every record shown that can be chosen.
    void chooseAllShown(bool chosen);
    // Turns over the choice of the records of these indexes (a line under a record stands for it):
    // all of them are chosen unless they all were already.
    void toggle(const QModelIndexList& indexes);
    // Chooses exactly the records the identifiers name (as written, "@I12@" or "I12"), and gives
    // back those of them that no record of the list has.
    std::vector<std::string> chooseListed(const std::vector<std::string>& identifiers);

    [[nodiscard]] int recordCount() const noexcept { return static_cast<int>(m_order.size()); }
    [[nodiscard]] int shownCount() const noexcept { return static_cast<int>(m_shown.size()); }
    [[nodiscard]] int chosenCount() const noexcept { return m_chosenRecords; }
    // Records without an identifier, which cannot be chosen.
    [[nodiscard]] int unchoosableCount() const noexcept { return m_unchoosable; }
    [[nodiscard]] bool allArePersons() const noexcept;
    // Whether the choice is no longer the first one, every record that can be chosen chosen.
    [[nodiscard]] bool choiceChanged() const noexcept { return m_chosenRecords != recordCount() - m_unchoosable; }

    // The identifiers chosen, as the file writes them, each once, in file order.
    [[nodiscard]] std::vector<std::string> chosenIdentifiers() const;
    // The same with the NAME line of their first record, for a list to keep.
    [[nodiscard]] std::vector<quintolane::ListedIdentifier> chosenForList() const;

Q_SIGNALS:
    void chosenCountChanged(int chosen);

private:
    // The texts of a record's row and of the lines under it, made when they are first shown.
    struct RowTexts {
        QString name;
        QString givenName;
        QString surname;
        QStringList lines;
    };
    static constexpr std::uint32_t kNoGroup = UINT32_MAX;

    [[nodiscard]] std::uint32_t recordAt(const QModelIndex& index) const;
    [[nodiscard]] const RowTexts& textsOf(std::uint32_t record) const;
    [[nodiscard]] QString recordTitle(std::uint32_t record) const;
    [[nodiscard]] bool isChosen(std::uint32_t record) const;
    void setGroupChosen(std::uint32_t group, bool chosen);
    void tellAllChecksChanged();
    void buildSearchKeys();

    std::shared_ptr<const quintolane::NameSwapReview> m_review;
    std::vector<std::uint32_t> m_order;         // the records, persons first, as the list shows them
    std::vector<std::uint32_t> m_shown;         // those the filter shows, in that order
    std::vector<std::int32_t> m_rowOf;          // the row of each record, -1 when it is not shown
    std::vector<std::string> m_identifiers;     // of each record, "@I12@", empty when it has none
    std::vector<std::uint32_t> m_groupOf;       // each record's identifier among the distinct ones
    std::vector<char> m_groupChosen;            // whether each distinct identifier is chosen
    std::vector<std::uint32_t> m_groupRecords;  // how many records each distinct identifier has
    std::vector<QString> m_searchKeys;          // made at the first search
    int m_chosenRecords = 0;
    int m_unchoosable = 0;
    mutable std::unordered_map<std::uint32_t, RowTexts> m_texts;
};
