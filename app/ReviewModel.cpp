/*
 * Presents the records of a review as a two-level tree: records at the top, their lines beneath,
 * with a checkbox on each record's first column. The constructor gives every record a number that
 * stays fixed, and the per-record tables are indexed by it; rows exist only through m_shown and
 * its inverse m_rowOf, which setFilter rewrites together. Choice is held per distinct identifier,
 * so every change of choice goes through setGroupChosen, which also keeps the running count, and
 * the public method that made it then emits the signals. Display texts are derived on demand from
 * the shared review and cached, while search keys are made once and kept.
 */
#include "app/ReviewModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include <QBrush>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QStringDecoder>

#include "app/QtLocaleFigures.h"
#include "core/NameSwapReview.h"
#include "core/RecordChoice.h"
#include "core/TextHelpers.h"

namespace {

// A record's texts hold as many lines as the list shows at once, and more: those of the rows
// scrolled past are made again when they come back.
constexpr std::size_t kTextsKept = 4096;

// The text of a line of the file: UTF-8 where it is, each byte a character of Latin-1 otherwise
// (an 8-bit file of another code page), so that nothing is lost to the eye.
QString shown(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // One bad sequence sends the whole text to Latin-1, not just the bad byte: in "Ren", E9, "e"
    // the byte E9 is not followed by a continuation byte, so the text is read again and shows
    // "Renée".
    if (utf8.hasError()) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    return decoded;
}

// What follows the level and the tag of a line; and its tag.
std::string_view valueOf(std::string_view line) {
    const std::size_t first = line.find(' ');
    // The test on the first space matters: npos + 1 wraps to 0, and the search would start over
    // from the beginning. For "1 NAME Jean /Dupont/" the spaces are at 1 and 6, and the value is
    // "Jean /Dupont/"; "1 NAME" has no second space and gives an empty value. The result is a view
    // into the argument and must not outlive it.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    return second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
}

std::string_view tagOf(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = line.substr(first + 1);
    // With no second space, find gives npos and substr keeps the rest, so "1 NAME" still yields
    // "NAME", as "2 GIVN Jean" yields "GIVN".
    return rest.substr(0, rest.find(' '));
}

// The text a search compares: without accents, in one case.
QString folded(const QString& text) {
    // Decomposition splits an accented letter into its base and a combining mark, which the loop
    // drops: "Élodie" becomes E, U+0301, "lodie", then "elodie". Keys and typed words must both
    // pass through here, since they are compared character by character.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            kept += c;
        }
    }
    return kept.toCaseFolded();
}

QString lineNumber(std::uint64_t number) {
    return QString::fromStdString(quintolane::groupThousands(static_cast<std::int64_t>(number),
                                                             localeFigures(QLocale::system()).thousandsSeparator));
}

// A top-level row holds no record number in its index; a line under record r holds r + 1.
constexpr quintptr kTopLevel = 0;

}  // namespace

ReviewModel::ReviewModel(std::shared_ptr<const quintolane::NameSwapReview> review, QObject* parent)
    : QAbstractItemModel(parent), m_review(std::move(review)) {
    setObjectName(QStringLiteral("ReviewModel"));
    const std::size_t count = m_review->recordCount();
    m_order.reserve(count);
    // Two passes keep file order within each half: if record 0 is not a person and 1 and 2 are,
    // m_order is 1, 2, 0 and m_rowOf, indexed by record, is 2, 0, 1.
    for (const bool persons : {true, false}) {
        for (std::size_t record = 0; record < count; ++record) {
            if (m_review->isPerson(record) == persons) {
                m_order.push_back(static_cast<std::uint32_t>(record));
            }
        }
    }
    m_shown = m_order;
    m_rowOf.assign(count, -1);
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        m_rowOf[m_shown[row]] = static_cast<std::int32_t>(row);
    }

    // Records are chosen by identifier: those that share one (a file that gives two records the
    // same) go together, as a run of chosen records treats them.
    m_identifiers.reserve(count);
    m_groupOf.assign(count, kNoGroup);
    std::unordered_map<std::string, std::uint32_t> groups;
    for (std::size_t record = 0; record < count; ++record) {
        // Stored before the empty test, so that m_identifiers stays indexed by record even for
        // those without an identifier.
        m_identifiers.push_back(m_review->identifier(record));
        if (m_identifiers.back().empty()) {
            ++m_unchoosable;
            continue;
        }
        // The size before the push is the number a new group would take; a known identifier keeps
        // its old one. Identifiers "@I1@", "@I2@", "@I1@" and an empty one give groups 0, 1, 0 and
        // kNoGroup, group sizes 2 and 1, and one record that cannot be chosen.
        const auto [at, added] = groups.try_emplace(quintolane::normalizedIdentifier(m_identifiers.back()),
                                                    static_cast<std::uint32_t>(m_groupRecords.size()));
        if (added) {
            m_groupRecords.push_back(0);
        }
        m_groupOf[record] = at->second;
        ++m_groupRecords[at->second];
    }
    m_groupChosen.assign(m_groupRecords.size(), 1);
    // Counts records, not identifiers: in the example above 3 are chosen at first, though there
    // are 2 groups. choiceChanged compares against this same figure.
    m_chosenRecords = static_cast<int>(count) - m_unchoosable;
}

QModelIndex ReviewModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= ColumnCount) {
        return {};
    }
    if (!parent.isValid()) {
        return row < shownCount() ? createIndex(row, column, kTopLevel) : QModelIndex();
    }
    // Only the first column of a top-level row has children, which keeps the tree at two levels;
    // rowCount and hasChildren apply the same test and must stay in step with this one.
    if (parent.internalId() != kTopLevel || parent.column() != 0) {
        return {};
    }
    const std::uint32_t record = m_shown[static_cast<std::size_t>(parent.row())];
    // The id carries the record rather than the parent's row, so a line finds its record without
    // m_shown. Adding 1 keeps record 0 apart from kTopLevel: its lines have id 1. Checking the row
    // against the number of lines makes the record's texts if they are not cached.
    return row < textsOf(record).lines.size() && column == 0 ? createIndex(row, column, quintptr{record} + 1)
                                                             : QModelIndex();
}

QModelIndex ReviewModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kTopLevel) {
        return {};
    }
    const auto record = static_cast<std::uint32_t>(child.internalId() - 1);
    // The parent's row is looked up at each call, since it depends on the filter; a record the
    // filter hides has -1 and gives an invalid parent.
    const std::int32_t row = m_rowOf[record];
    return row < 0 ? QModelIndex() : createIndex(row, 0, kTopLevel);
}

int ReviewModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return shownCount();
    }
    if (parent.internalId() != kTopLevel || parent.column() != 0) {
        return 0;
    }
    return static_cast<int>(textsOf(m_shown[static_cast<std::size_t>(parent.row())]).lines.size());
}

int ReviewModel::columnCount(const QModelIndex& /*parent*/) const {
    return ColumnCount;
}

bool ReviewModel::hasChildren(const QModelIndex& parent) const {
    // Every record of a review has a line that changes: no need to make its texts to say so.
    return !parent.isValid() ? !m_shown.empty() : parent.internalId() == kTopLevel && parent.column() == 0;
}

// Expects a valid index of this model. A top-level index is resolved through the current m_shown,
// so one kept from before a filter change could name another record.
std::uint32_t ReviewModel::recordAt(const QModelIndex& index) const {
    return index.internalId() == kTopLevel ? m_shown[static_cast<std::size_t>(index.row())]
                                           : static_cast<std::uint32_t>(index.internalId() - 1);
}

const ReviewModel::RowTexts& ReviewModel::textsOf(std::uint32_t record) const {
    if (const auto found = m_texts.find(record); found != m_texts.end()) {
        return found->second;
    }
    if (m_texts.size() >= kTextsKept) {
        // The whole cache is emptied at once, which needs no record of use. A reference returned
        // earlier dies here, so callers must finish with one before asking for another record's
        // texts; a plain insertion does not move the entries already held.
        m_texts.clear();
    }
    RowTexts texts;
    const std::string nameLine = m_review->firstNameLine(record);
    texts.name = shown(std::string(valueOf(nameLine)));
    for (const quintolane::ReviewedLine& line : m_review->lines(record)) {
        QString text =
            QStringLiteral("ligne ") + lineNumber(line.lineNumber) + QStringLiteral(" : ") + shown(line.text);
        if (line.rewritten) {
            text += QStringLiteral(" → ") + shown(line.newText);
            const std::string_view tag = tagOf(line.text);
            const QString change = shown(std::string(valueOf(line.text))) + QStringLiteral(" → ") +
                                   shown(std::string(valueOf(line.newText)));
            // The tag needs only to contain "GIVN", so a longer tag holding it counts too. The
            // first rewritten line of each kind wins, because a change text holds at least the
            // arrow and is never empty once set. A line "2 GIVN Dupont" rewritten as "2 GIVN Jean"
            // shows "Dupont → Jean".
            if (texts.givenName.isEmpty() && tag.find("GIVN") != std::string_view::npos) {
                texts.givenName = change;
            } else if (texts.surname.isEmpty() && tag.find("SURN") != std::string_view::npos) {
                texts.surname = change;
            }
        }
        texts.lines << text;
    }
    return m_texts.emplace(record, std::move(texts)).first->second;
}

QString ReviewModel::recordTitle(std::uint32_t record) const {
    // Records that are not persons show their whole header line even when they have an identifier,
    // since the line also tells their kind.
    if (m_review->isPerson(record) && !m_identifiers[record].empty()) {
        return shown(m_identifiers[record]);
    }
    const std::string header = m_review->headerLine(record);
    return header.empty() ? QStringLiteral("(avant la première fiche)") : shown(header);
}

bool ReviewModel::isChosen(std::uint32_t record) const {
    // The group must be tested first: kNoGroup is UINT32_MAX and would index far past the end of
    // m_groupChosen.
    return m_groupOf[record] != kNoGroup && m_groupChosen[m_groupOf[record]] != 0;
}

QVariant ReviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const std::uint32_t record = recordAt(index);
    // Lines under a record answer only for their text, whatever the column; everything below this
    // block can rely on a top-level row.
    if (index.internalId() != kTopLevel) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            const QStringList& lines = textsOf(record).lines;
            return index.row() < lines.size() ? lines[index.row()] : QString();
        }
        return {};
    }
    const bool choosable = m_groupOf[record] != kNoGroup;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case RecordColumn:
                    return recordTitle(record);
                case NameColumn:
                    return textsOf(record).name;
                case GivenNameColumn:
                    return textsOf(record).givenName;
                case SurnameColumn:
                    return textsOf(record).surname;
                default:
                    return {};
            }
        case Qt::CheckStateRole:
            if (index.column() == RecordColumn) {
                // A record that cannot be chosen still gets a box, unchecked, which flags leaves
                // without the user-checkable flag. The other columns return an empty value, so
                // that no box is drawn there.
                return isChosen(record) ? Qt::Checked : Qt::Unchecked;
            }
            return {};
        case Qt::ToolTipRole:
            if (!choosable) {
                return QStringLiteral(
                    "Cette fiche n'a pas d'identifiant : elle ne peut pas être choisie et reste telle quelle.");
            }
            if (index.column() == NameColumn) {
                // The cell shows only the value of the NAME line; the tooltip gives the line
                // whole, level and tag included.
                return shown(m_review->firstNameLine(record));
            }
            return data(index, Qt::DisplayRole);
        case Qt::FontRole:
            if (!m_review->isPerson(record)) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            return {};
        default:
            return {};
    }
}

Qt::ItemFlags ReviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.internalId() == kTopLevel) {
        // A view may skip looking for children where this flag is set, so it is taken off the rows
        // that can be opened and left on the lines beneath them.
        flags &= ~Qt::ItemNeverHasChildren;
        if (index.column() == RecordColumn && m_groupOf[recordAt(index)] != kNoGroup) {
            flags |= Qt::ItemIsUserCheckable;
        }
    }
    return flags;
}

bool ReviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.internalId() != kTopLevel || index.column() != RecordColumn ||
        role != Qt::CheckStateRole) {
        return false;
    }
    const std::uint32_t group = m_groupOf[recordAt(index)];
    if (group == kNoGroup) {
        return false;
    }
    // Any state other than Checked, a partial one included, leaves the group out.
    setGroupChosen(group, value.value<Qt::CheckState>() == Qt::Checked);
    // When the identifier belongs to one record, only this cell changes. Otherwise its other
    // records may stand on any row, so the whole checkbox column is announced.
    if (m_groupRecords[group] == 1) {
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    } else {
        tellAllChecksChanged();
    }
    Q_EMIT chosenCountChanged(m_chosenRecords);
    return true;
}

QVariant ReviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case RecordColumn:
            // A single record that is not a person is enough to change the heading to the general
            // word.
            return allArePersons() ? QStringLiteral("Personne") : QStringLiteral("Fiche");
        case NameColumn:
            return QStringLiteral("Nom complet (NAME)");
        case GivenNameColumn:
            return QStringLiteral("Prénom (GIVN) : avant → après");
        case SurnameColumn:
            return QStringLiteral("Nom (SURN) : avant → après");
        default:
            return {};
    }
}

void ReviewModel::setGroupChosen(std::uint32_t group, bool chosen) {
    // Leaving early when nothing changes is what keeps m_chosenRecords right, as callers may pass
    // the same group several times: leaving out a group of 2 from 5 gives 3, and a second call
    // must not take off 2 more. No signal is sent from here, so that callers can change many
    // groups and announce them once.
    if ((m_groupChosen[group] != 0) == chosen) {
        return;
    }
    m_groupChosen[group] = chosen ? 1 : 0;
    const auto records = static_cast<int>(m_groupRecords[group]);
    m_chosenRecords += chosen ? records : -records;
}

void ReviewModel::tellAllChecksChanged() {
    // With no row shown, the last row would be -1 and the range would have no valid ends.
    if (!m_shown.empty()) {
        Q_EMIT dataChanged(index(0, RecordColumn), index(shownCount() - 1, RecordColumn), {Qt::CheckStateRole});
    }
}

void ReviewModel::buildSearchKeys() {
    m_searchKeys.reserve(m_order.size());
    // Keys are stored by record number, not by row, which is how setFilter reads them; m_order
    // holds each record once, so its size is the record count.
    for (std::size_t record = 0; record < m_order.size(); ++record) {
        QString name = shown(std::string(valueOf(m_review->firstNameLine(record))));
        // The slashes around the surname become spaces, so that the parts of the name stay
        // separate words. "@I12@" with "Jean /Dupont/" gives the key "@i12@ jean  dupont ".
        name.replace(u'/', u' ');
        m_searchKeys.push_back(folded(shown(m_identifiers[record]) + u' ' + name));
    }
}

void ReviewModel::setFilter(const QString& text) {
    const QStringList words = folded(text).split(u' ', Qt::SkipEmptyParts);
    // An empty search needs no keys: all_of over no words is true without reading m_searchKeys,
    // which may still be empty then.
    if (!words.isEmpty() && m_searchKeys.empty()) {
        buildSearchKeys();
    }
    // A reset makes views drop their indexes, and with them the selection and the opened rows. The
    // choice is not touched: a record hidden by the filter stays chosen or left out, so the count
    // does not change.
    beginResetModel();
    m_shown.clear();
    std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
    // Going through m_order rather than the old m_shown brings hidden records back and keeps
    // persons first. Each word may match anywhere in the key, in any order: "dup JEAN" finds
    // "@i12@ jean  dupont ".
    for (const std::uint32_t record : m_order) {
        const bool matches = std::all_of(words.begin(), words.end(),
                                         [&](const QString& word) { return m_searchKeys[record].contains(word); });
        if (matches) {
            m_rowOf[record] = static_cast<std::int32_t>(m_shown.size());
            m_shown.push_back(record);
        }
    }
    endResetModel();
}

void ReviewModel::chooseAllShown(bool chosen) {
    for (const std::uint32_t record : m_shown) {
        if (m_groupOf[record] != kNoGroup) {
            // The choice belongs to the identifier, so a hidden record that shares one with a
            // shown record changes too.
            setGroupChosen(m_groupOf[record], chosen);
        }
    }
    tellAllChecksChanged();
    Q_EMIT chosenCountChanged(m_chosenRecords);
}

void ReviewModel::toggle(const QModelIndexList& indexes) {
    std::vector<std::uint32_t> groups;
    bool allChosen = true;
    for (const QModelIndex& index : indexes) {
        // Indexes of another model are skipped, since their internal ids would be misread as
        // record numbers.
        if (index.isValid() && index.model() == this) {
            const std::uint32_t group = m_groupOf[recordAt(index)];
            if (group != kNoGroup) {
                groups.push_back(group);
                // The new state is decided only after all the indexes are read. With one record
                // chosen and another not, both become chosen; the next call leaves both out.
                allChosen = allChosen && m_groupChosen[group] != 0;
            }
        }
    }
    if (groups.empty()) {
        return;
    }
    for (const std::uint32_t group : groups) {
        // A selection can name one record several times, through its columns and its lines.
        // Setting a common state makes the repeats harmless, where flipping each in turn would
        // undo itself.
        setGroupChosen(group, !allChosen);
    }
    tellAllChecksChanged();
    Q_EMIT chosenCountChanged(m_chosenRecords);
}

std::vector<std::string> ReviewModel::chooseListed(const std::vector<std::string>& identifiers) {
    std::unordered_set<std::string> listed;
    for (const std::string& identifier : identifiers) {
        // Both sides are compared in normalized form, so the spelling in the list need not be that
        // of the file.
        listed.insert(quintolane::normalizedIdentifier(identifier));
    }
    std::unordered_set<std::string> found;
    // Goes over all the records, including those the filter hides, and sets unlisted ones to not
    // chosen: the list replaces the choice rather than adding to it.
    for (std::size_t record = 0; record < m_identifiers.size(); ++record) {
        if (m_groupOf[record] == kNoGroup) {
            continue;
        }
        const std::string identifier = quintolane::normalizedIdentifier(m_identifiers[record]);
        const bool chosen = listed.contains(identifier);
        if (chosen) {
            found.insert(identifier);
        }
        setGroupChosen(m_groupOf[record], chosen);
    }
    std::vector<std::string> missing;
    std::unordered_set<std::string> told;
    for (const std::string& identifier : identifiers) {
        const std::string normalised = quintolane::normalizedIdentifier(identifier);
        // Each missing identifier is returned once, in the spelling first listed, and entries that
        // normalize to nothing are skipped. If the file has only "@I1@", the list "I1", "I9",
        // "@I9@" gives back just "I9".
        if (!normalised.empty() && !found.contains(normalised) && told.insert(normalised).second) {
            missing.push_back(identifier);
        }
    }
    tellAllChecksChanged();
    Q_EMIT chosenCountChanged(m_chosenRecords);
    return missing;
}

bool ReviewModel::allArePersons() const noexcept {
    return m_review->personCount() == m_review->recordCount();
}

std::vector<std::string> ReviewModel::chosenIdentifiers() const {
    std::vector<std::string> chosen;
    // Built from the other list, so that both hold the same identifiers in the same order.
    for (const quintolane::ListedIdentifier& entry : chosenForList()) {
        chosen.push_back(entry.identifier);
    }
    return chosen;
}

std::vector<quintolane::ListedIdentifier> ReviewModel::chosenForList() const {
    std::vector<quintolane::ListedIdentifier> chosen;
    std::vector<char> listed(m_groupRecords.size(), 0);
    // Walks by record number rather than through m_order, which would put persons first. The marks
    // in listed let only the first record of a chosen group through, and its spelling and NAME
    // line stand for the group.
    for (std::size_t record = 0; record < m_identifiers.size(); ++record) {
        const std::uint32_t group = m_groupOf[record];
        if (group != kNoGroup && m_groupChosen[group] != 0 && listed[group] == 0) {
            listed[group] = 1;
            chosen.push_back({m_identifiers[record], m_review->firstNameLine(record)});
        }
    }
    return chosen;
}
