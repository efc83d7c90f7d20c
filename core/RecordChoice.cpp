/*
 * Matches record identifiers against the user's list and notes which of them the pass met. The
 * list is normalised once, and an identifier's place in it is also the index of its found flag in
 * ChosenRecords.
 */
#include "core/RecordChoice.h"

#include <utility>

namespace quintolane {

namespace {

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string normalizedIdentifier(std::string_view written) {
    while (!written.empty() && isBlank(written.front())) {
        written.remove_prefix(1);
    }
    while (!written.empty() && isBlank(written.back())) {
        written.remove_suffix(1);
    }
    // Blanks go first, so " @I12@ " gives "I12". One "@" goes at each end, so "@@I12@@" keeps
    // "@I12@", and a lone "@" gives an empty string.
    if (!written.empty() && written.front() == '@') {
        written.remove_prefix(1);
    }
    if (!written.empty() && written.back() == '@') {
        written.remove_suffix(1);
    }
    return std::string(written);
}

RecordChoice::RecordChoice(Kind kind, const std::vector<std::string>& identifiers) : m_kind(kind) {
    for (const std::string& written : identifiers) {
        std::string identifier = normalizedIdentifier(written);
        if (identifier.empty() || m_places.contains(identifier)) {
            continue;
        }
        // The size before push_back is the new identifier's place. The map takes its copy before
        // the move below empties the string.
        m_places.emplace(identifier, m_identifiers.size());
        m_identifiers.push_back(std::move(identifier));
    }
}

std::size_t RecordChoice::find(std::string_view identifier) const noexcept {
    if (identifier.empty()) {
        return npos;
    }
    const auto at = m_places.find(identifier);
    return at == m_places.end() ? npos : at->second;
}

// m_found is sized through m_choice, which must therefore stay declared before it.
ChosenRecords::ChosenRecords(std::shared_ptr<const RecordChoice> choice)
    : m_choice(std::move(choice)), m_found(new std::atomic<bool>[m_choice->identifiers().size()]) {
    for (std::size_t i = 0; i < m_choice->identifiers().size(); ++i) {
        m_found[i].store(false, std::memory_order_relaxed);
    }
}

bool ChosenRecords::changes(std::string_view identifier) noexcept {
    const std::size_t place = m_choice->find(identifier);
    if (place != RecordChoice::npos) {
        // Read only once every thread of the pass has been joined.
        m_found[place].store(true, std::memory_order_relaxed);
    }
    // For I12 named under Skip, place is not npos and the answer is false; an unnamed record gives
    // true.
    return m_choice->changes(place);
}

std::vector<std::string> ChosenRecords::identifiersNotFound() const {
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < m_choice->identifiers().size(); ++i) {
        if (!m_found[i].load(std::memory_order_relaxed)) {
            missing.push_back(m_choice->identifiers()[i]);
        }
    }
    return missing;
}

}  // namespace quintolane
