#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/CodeUnitText.h"
#include "core/NameLineVerdict.h"
#include "core/TextHelpers.h"

// The per-line rules of the name swap. For every personal name, the GIVN line receives the surname
// and the SURN line the given name, both taken from the last usable "1 NAME Given /Surname/" line
// above them. NAME lines themselves and every other line stay as they are.
namespace quintolane {

// What the rules did to one line.
struct LineEffects {
    bool rewritten = false;  // the line has a new text, in NameSwapRules::rewrittenLine()
    bool givnRewritten = false;
    bool surnRewritten = false;
    std::optional<NameLineVerdict> nameLine;  // set when the line reads as a NAME line
};

template <typename CharT>
class NameSwapRules {
public:
    using View = TextView<CharT>;

    // Applies the rules to one line, in file order. The new text, when there is one, stays valid
    // until the next call.
    LineEffects apply(View line) {
        if (isPlainLine(line)) {
            return {};
        }
        return applyToCandidate(line);
    }

    // True for the most common lines, that no rule can touch: a one-digit level, a blank, then a
    // tag without NAME, GIVN or SURN. Other lines take the full route, which gives them the same
    // answer.
    [[nodiscard]] static bool isPlainLine(View line) noexcept {
        if (line.size() < 3 || line[0] < CharT('0') || line[0] > CharT('9') || line[1] != CharT(' ')) {
            return false;
        }
        const std::size_t tagEnd = std::min(findBlank(line, 2), line.size());
        const View tag = line.substr(2, tagEnd - 2);
        if (tag.size() == 4) {
            return tag != kName.view() && tag != kGivn.view() && tag != kSurn.view();
        }
        if (tag.empty()) {
            return false;  // two blanks: the tag is empty and the line may be a misplaced NAME line
        }
        if (tag.size() < 4) {
            return true;
        }
        const TagWords words = wordsIn(tag);
        return !words.name && !words.givn && !words.surn;
    }

    // True when the rules forget or replace both remembered names at this line, whatever they
    // held: what follows it then depends on nothing before it, so the text can be cut there and
    // its parts processed apart.
    [[nodiscard]] static bool resetsNames(View line) noexcept {
        const Fields fields = fieldsOf(line);
        const TagWords words = wordsIn(fields.tag);
        return words.name ||
               (!words.givn && !words.surn && looksIrregular(fields.level, fields.tag) && isMisplacedNameLine(line));
    }

    [[nodiscard]] View rewrittenLine() const noexcept { return m_rewritten; }
    [[nodiscard]] View rememberedGivenName() const noexcept { return m_given; }
    [[nodiscard]] View rememberedSurname() const noexcept { return m_surname; }

private:
    LineEffects applyToCandidate(View line) {
        LineEffects effects;
        const auto [level, tag] = fieldsOf(line);
        const TagWords words = wordsIn(tag);
        const bool tagHasName = words.name;
        const bool tagHasGivn = words.givn;
        const bool tagHasSurn = words.surn;

        if (tagHasName) {
            effects.nameLine = takeNameLine(line);
        } else if (!tagHasGivn && !tagHasSurn) {
            // Most lines end here: no rule looks at them, unless they are NAME lines laid out
            // so that their tag is not the second field.
            if (looksIrregular(level, tag) && isMisplacedNameLine(line)) {
                effects.nameLine = firstFailedTest(line, false);
                forgetNames();
            }
            return effects;
        }

        View current = line;
        if (tagHasGivn && !m_surname.empty() && contains<CharT>(current, kGivn)) {
            rewriteGivn(current, level);
            current = m_rewritten;
            effects.rewritten = true;
            effects.givnRewritten = true;
        }
        if (tagHasSurn && !m_given.empty() && contains<CharT>(current, kSurn)) {
            // Neither the level nor the given name lives in m_rewritten, so it can be rebuilt in place.
            m_rewritten.assign(level).append(View(kSurnField)).append(m_given);
            effects.rewritten = true;
            effects.surnRewritten = true;
        }
        return effects;
    }

    static constexpr auto kBlank = literal<CharT>(" ");
    static constexpr auto kName = literal<CharT>("NAME");
    static constexpr auto kGivn = literal<CharT>("GIVN");
    static constexpr auto kSurn = literal<CharT>("SURN");
    static constexpr auto kNameSlash = literal<CharT>("NAME /");
    static constexpr auto kDoubleSlash = literal<CharT>("//");
    static constexpr auto kSlash = literal<CharT>("/");
    static constexpr auto kGivnField = literal<CharT>(" GIVN ");
    static constexpr auto kSurnField = literal<CharT>(" SURN ");
    static constexpr auto kGivnName = literal<CharT>(" GIVN NAME");

    // Position of the next blank at or after `from`. Levels and tags are short, so a plain loop
    // beats a library search for them; a line that has no blank that soon is searched by the
    // library, whose scan keeps a huge line as fast as as many bytes of short lines.
    static std::size_t findBlank(View line, std::size_t from) noexcept {
        const std::size_t near = std::min(line.size(), from + 16);
        for (std::size_t i = from; i < near; ++i) {
            if (line[i] == CharT(' ')) {
                return i;
            }
        }
        return near < line.size() ? line.find(CharT(' '), near) : View::npos;
    }

    // The level is the text before the first blank, the tag the second field at blanks; both are
    // empty for a line without a blank.
    struct Fields {
        View level;
        View tag;
    };

    static Fields fieldsOf(View line) noexcept {
        const std::size_t firstBlank = findBlank(line, 0);
        if (firstBlank == View::npos) {
            return {};
        }
        const std::size_t secondBlank = findBlank(line, firstBlank + 1);
        return {line.substr(0, firstBlank),
                line.substr(firstBlank + 1, secondBlank == View::npos ? View::npos : secondBlank - firstBlank - 1)};
    }

    struct TagWords {
        bool name = false;
        bool givn = false;
        bool surn = false;
    };

    // Which of NAME, GIVN and SURN occur in a (short) tag, in one pass over it.
    static TagWords wordsIn(View tag) noexcept {
        TagWords words;
        for (std::size_t i = 0; i + 4 <= tag.size(); ++i) {
            if (tag[i + 3] != CharT('N') && tag[i + 3] != CharT('E')) {
                continue;  // every word ends with N or E: most positions stop here
            }
            const View four = tag.substr(i, 4);
            words.name = words.name || four == kName.view();
            words.givn = words.givn || four == kGivn.view();
            words.surn = words.surn || four == kSurn.view();
        }
        return words;
    }

    // The tests that make a NAME line usable, in their order; the first that fails is the verdict.
    // The test on the tag is left out when the caller has already made it.
    static NameLineVerdict firstFailedTest(View line, bool tagHasName) {
        if (contains<CharT>(line, kNameSlash))
            return NameLineVerdict::NoGivenName;
        if (contains<CharT>(line, kDoubleSlash))
            return NameLineVerdict::EmptySurname;
        if (line.size() <= 9)
            return NameLineVerdict::TooShort;
        if (!tagHasName)
            return NameLineVerdict::TagNotSecondField;
        if (!contains<CharT>(line, kSlash))
            return NameLineVerdict::NoSlash;
        return NameLineVerdict::Used;
    }

    // A line whose tag contains "NAME": remember its names when it is usable, otherwise forget the
    // names of the previous person so that the GIVN and SURN lines that follow are left alone.
    NameLineVerdict takeNameLine(View line) {
        NameLineVerdict verdict = firstFailedTest(line, true);
        if (verdict == NameLineVerdict::Used) {
            const std::size_t firstSlash = line.find(CharT('/'));
            if (firstSlash + 1 == line.size()) {
                verdict = NameLineVerdict::SinglePiece;
            } else {
                const View firstPiece = line.substr(0, firstSlash);
                const std::size_t secondSlash = line.find(CharT('/'), firstSlash + 1);
                const View secondPiece =
                    line.substr(firstSlash + 1, secondSlash == View::npos ? View::npos : secondSlash - firstSlash - 1);
                m_surname.assign(secondPiece);
                removeAllInto<CharT>(m_scratch, textAfter<CharT>(firstPiece, View(kBlank)), kName);
                m_given.assign(trimLeft<CharT>(m_scratch));
                return verdict;
            }
        }
        forgetNames();
        return verdict;
    }

    void forgetNames() noexcept {
        m_given.clear();
        m_surname.clear();
    }

    // A well-formed line has a level of digits and a tag; only lines laid out otherwise can be
    // NAME lines whose tag is not in the second field.
    static bool looksIrregular(View level, View tag) noexcept {
        if (level.empty() || tag.empty()) {
            return true;
        }
        for (const CharT unit : level) {
            if (unit < CharT('0') || unit > CharT('9')) {
                return true;
            }
        }
        return false;
    }

    // Indented, with two blanks, or with a tab: the first word is a level and the second word,
    // with blanks and control characters as separators, contains "NAME".
    static bool isMisplacedNameLine(View line) noexcept {
        View rest = trimLeft<CharT>(line);
        std::size_t end = 0;
        while (end < rest.size() && !isTrimmable(rest[end])) {
            if (rest[end] < CharT('0') || rest[end] > CharT('9')) {
                return false;
            }
            ++end;
        }
        if (end == 0 || end == rest.size()) {
            return false;
        }
        rest = trimLeft<CharT>(rest.substr(end));
        end = 0;
        while (end < rest.size() && !isTrimmable(rest[end])) {
            ++end;
        }
        return contains<CharT>(rest.substr(0, end), kName);
    }

    void rewriteGivn(View line, View level) {
        m_given.resize(trimRight<CharT>(m_given).size());
        if (m_surname != kName.view()) {
            m_rewritten.assign(level).append(View(kGivnField)).append(m_surname);
            return;
        }
        // A surname of exactly "NAME": rebuild the line from a copy of itself by three edits.
        Text<CharT> copy(line);
        copy.erase(copy.find(kGivn.view()), kGivn.view().size());
        const std::size_t deleteFrom = level.size() + 2;  // position length(level) + 3, counted from 1
        if (deleteFrom < copy.size()) {
            copy.erase(deleteFrom, m_given.size());
        }
        if (!level.empty()) {
            const std::size_t at = copy.find(level);
            if (at != Text<CharT>::npos) {
                Text<CharT> replacement(level);
                replacement.append(View(kGivnName));
                copy.replace(at, level.size(), replacement);
            }
        }
        m_rewritten.swap(copy);
    }

    Text<CharT> m_given;
    Text<CharT> m_surname;
    Text<CharT> m_rewritten;
    Text<CharT> m_scratch;
};

}  // namespace quintolane
