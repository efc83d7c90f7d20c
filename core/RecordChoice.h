#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which records of a file the name swap may change, named by their identifiers: "I12" for the
// record "0 @I12@ INDI". The rules run over every line as always; a record left alone only has its
// lines written as they are, so that what its neighbours get never depends on the choice.
namespace quintolane {

// An identifier as a user writes it, "@I12@" or "I12", as the file's records are matched on: the
// blanks around it and one "@" at each end taken off. Empty when nothing is left.
[[nodiscard]] std::string normalizedIdentifier(std::string_view written);

class RecordChoice {
public:
    enum class Kind : std::uint8_t {
        Only,  // only the records named are changed
        Skip,  // every record but those named is changed
    };

    // `identifiers` as written (see normalizedIdentifier); empty ones are left out, and each counts
    // once.
    RecordChoice(Kind kind, const std::vector<std::string>& identifiers);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    // The identifiers, normalised, in the order first given.
    [[nodiscard]] const std::vector<std::string>& identifiers() const noexcept { return m_identifiers; }

    // The place of an identifier of the file (normalised, without its "@") among identifiers(), or
    // npos when it is not there.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    [[nodiscard]] std::size_t find(std::string_view identifier) const noexcept;

    // Whether a record whose identifier is at `place` (npos: not named, or the record has none)
    // is changed.
    [[nodiscard]] bool changes(std::size_t place) const noexcept { return (place != npos) == (m_kind == Kind::Only); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };

    Kind m_kind;
    std::vector<std::string> m_identifiers;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> m_places;
};

// One run's use of a choice: the decision for each record the rules enter, and which of the
// identifiers named were found in the file. Decisions may be asked from several threads at once.
class ChosenRecords {
public:
    explicit ChosenRecords(std::shared_ptr<const RecordChoice> choice);

    // Whether the record with this identifier (normalised; empty when the record has none) is
    // changed. The identifier is noted as found.
    [[nodiscard]] bool changes(std::string_view identifier) noexcept;

    // The identifiers of the choice that no record of the text had, as they were normalised.
    // Asked once the pass is over.
    [[nodiscard]] std::vector<std::string> identifiersNotFound() const;

private:
    std::shared_ptr<const RecordChoice> m_choice;
    std::unique_ptr<std::atomic<bool>[]> m_found;
};

}  // namespace quintolane
