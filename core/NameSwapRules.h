#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/GivenName.h"
#include "core/LineLevel.h"
#include "core/NameLineVerdict.h"
#include "core/RewrittenText.h"
#include "core/RuleTags.h"
#include "core/TextHelpers.h"
#include "core/UnitWords.h"

// The per-line rules of the name swap. For every personal name, the GIVN line receives the surname
// and the SURN line the given name, both taken from the last usable "1 NAME Given /Surname/" line
// above them in their record. A translated, romanised or phonetic form of a name (a TRAN, ROMN or
// FONE line) gives the GIVN and SURN lines under it names of its own. NAME lines themselves and
// every other line stay as they are.
//
// The rules copy nothing of the lines: the names and levels they remember are views of the lines
// that gave them, and a rewritten line is made of views (see RewrittenText). The lines must stay
// where they are for as long as the rules are used, as the text of a file held whole does.
namespace quintolane {

// What the rules did to a TRAN, ROMN or FONE line inside the structure of a NAME line. (The same
// tags also translate notes and places: those are not names and are not told.)
enum class TranslatedName : std::uint8_t { None, GivesNames, GivesNoNames };

// What the rules did to one line. Four bytes, so that it goes back and forth in one register: the
// rules run on every line of the file.
struct LineEffects {
    bool rewritten : 1 = false;  // the line has a new text, in NameSwapRules::rewrittenLine()
    bool givnRewritten : 1 = false;
    bool surnRewritten : 1 = false;
    std::optional<NameLineVerdict> nameLine;  // set when the line reads as a NAME line
    TranslatedName translatedName = TranslatedName::None;
};
static_assert(sizeof(LineEffects) == 4);

template <typename CharT>
class NameSwapRules {
public:
    using View = TextView<CharT>;

    // Applies the rules to one line, in file order. The new text, when there is one, stays valid
    // until the next call.
    LineEffects apply(View line) {
        View tag;
        if (isPlainLine(line, tag)) {
            return applyToPlainLine(line, tag);
        }
        return applyToCandidate(line);
    }

    // True for the most common lines, whose text no rule can change: a one-digit level, a blank,
    // then a tag without NAME, GIVN or SURN. They may still start a record or open or close a
    // translated name. Other lines take the full route, which gives them the same answer.
    [[nodiscard]] static bool isPlainLine(View line) noexcept {
        View tag;
        return isPlainLine(line, tag);
    }

    // True at a line of level 0, the start of a record: the rules forget there all they held
    // (both remembered names and the level of the NAME line that set them, every translated name,
    // the kind of record), whatever it was, and take what follows from that line on. The text can
    // be cut before such a line and its parts processed apart.
    [[nodiscard]] static bool resetsNames(View line) noexcept {
        std::uint64_t value = 0;
        return readNumber<CharT>(fieldsOf(line).level, value) && value == 0;
    }

    // True when no translated name is open and no NAME line's structure either: the level of a
    // line then changes nothing, and leavesAlone() may be asked instead of apply().
    [[nodiscard]] bool holdsNoStructure() const noexcept { return m_openTranslated == 0 && !m_inNameStructure; }

    // A quick look at the most common lines: a level of one digit from 1 to 9, a blank, then a tag
    // of three units, or of four that is none of the rules' tags (RuleTags.h), ending the line or
    // followed by a blank. While the rules hold no structure (holdsNoStructure), such a line changes
    // nothing and is not rewritten: apply() would do nothing with it. False says nothing: the line
    // takes apply().
    [[nodiscard]] static bool leavesAlone(View line) noexcept {
        const std::size_t size = line.size();
        if (size < 5 || unitValue(line[0]) - static_cast<std::uint32_t>('1') > 8U || line[1] != CharT(' ') ||
            line[2] == CharT(' ') || line[3] == CharT(' ') || line[4] == CharT(' ')) {
            return false;
        }
        if (size == 5 || line[5] == CharT(' ')) {
            return true;  // no tag of four units fits in a tag of three
        }
        if (size > 6 && line[6] != CharT(' ')) {
            return false;
        }
        return !Tags::roleOfWord(detail::fourUnitsAt<CharT>(line.data() + 2));
    }

    // Whether the pass may leave this line alone without asking apply(): leavesAlone() while the
    // rules hold no structure.
    [[nodiscard]] bool leavesAloneNow(View line) const noexcept { return holdsNoStructure() && leavesAlone(line); }

    // The rules applied to one line as apply() does, but without the quick looks that spare most
    // lines the full rule: slower, and the same in every respect.
    LineEffects applyWithoutShortcuts(View line) { return applyToCandidate(line); }

    // True when the rules hold nothing that a later line could depend on, as when they are new:
    // from here on they do what new rules would do.
    [[nodiscard]] bool holdsNothing() const noexcept {
        return m_main.given.empty() && m_main.surname.empty() && !m_hasNameLevel && m_openTranslated == 0 &&
               !m_inNameStructure && !m_inPersonRecord;
    }

    [[nodiscard]] const RewrittenText<CharT>& rewrittenLine() const noexcept { return m_rewritten; }
    [[nodiscard]] Text<CharT> rememberedGivenName() const {
        Text<CharT> given;
        m_main.given.forEachRun([&given](View run) { given.append(run); });
        return given;
    }
    [[nodiscard]] View rememberedSurname() const noexcept { return m_main.surname; }
    // Whether the current record is a person's: "0 @…@ INDI", or "0 INDI" without an identifier.
    [[nodiscard]] bool inPersonRecord() const noexcept { return m_inPersonRecord; }
    // The line of level 0 that began the current record; empty before the first one. Its place
    // tells one record from the next.
    [[nodiscard]] View recordHeader() const noexcept { return m_recordHeader; }

    // The identifier that a record's line of level 0 gives it, without its "@": "I12" for
    // "0 @I12@ INDI"; empty for a record without one ("0 HEAD", "0 TRLR").
    [[nodiscard]] static View recordIdentifierOf(View header) noexcept {
        const View tag = fieldsOf(header).tag;
        if (tag.size() < 3 || tag.front() != CharT('@') || tag.back() != CharT('@')) {
            return {};
        }
        return slice(tag, 1, tag.size() - 2);
    }

private:
    struct Names {
        GivenName<CharT> given;
        View surname;

        void clear() noexcept {
            given.clear();
            surname = View();
        }
    };

    // A TRAN, ROMN or FONE line and the names it gives, both empty when it gives none.
    struct OpenTranslation {
        RememberedLevel<CharT> level;
        Names names;
    };

    // The level of the line at hand, its text aside: whether it is a number, and its value.
    struct Level {
        bool isNumber = false;
        std::uint64_t value = 0;
    };

    // isPlainLine(line), giving the tag of a plain line.
    static bool isPlainLine(View line, View& tag) noexcept {
        if (line.size() < 3 || line[0] < CharT('0') || line[0] > CharT('9') || line[1] != CharT(' ')) {
            return false;
        }
        // findBlank goes at memory speed along a long tag, which a line of one word has.
        const std::size_t tagEnd = std::min(findBlank(line, 2), line.size());
        tag = slice(line, 2, tagEnd - 2);
        if (tag.size() == 4) {
            return !Tags::isTagCountedInside(detail::fourUnitsAt<CharT>(tag.data()));
        }
        if (tag.empty()) {
            return false;  // two blanks: the tag is empty and the line may be a misplaced NAME line
        }
        return tag.size() < 4 || Tags::rolesIn(tag).empty();
    }

    LineEffects applyToPlainLine(View line, View tag) {
        const Level level{true, static_cast<std::uint64_t>(line[0] - CharT('0'))};
        if (level.value == 0) {
            startRecord(line, tag);
            return {};
        }
        const View levelText = slice(line, 0, 1);
        leaveStructuresAt(level, levelText);
        if (isTranslationTag(tag)) {
            return openTranslatedName(line, level, levelText);
        }
        return {};
    }

    LineEffects applyToCandidate(View line) {
        LineEffects effects;
        const auto [levelText, tag] = fieldsOf(line);
        Level level;
        level.isNumber = readNumber<CharT>(levelText, level.value);
        if (level.isNumber && level.value == 0) {
            startRecord(line, tag);
        } else {
            leaveStructuresAt(level, levelText);
            if (level.isNumber && isTranslationTag(tag)) {
                return openTranslatedName(line, level, levelText);
            }
        }
        const TagRoles roles = Tags::rolesIn(tag);
        const bool tagHasName = roles.has(TagRole::Name);
        const bool tagHasGivn = roles.has(TagRole::GivenName);
        const bool tagHasSurn = roles.has(TagRole::Surname);

        if (tagHasName) {
            effects.nameLine = takeNameLine(line, level, levelText);
            enterNameStructure(level, levelText);
        } else if (!tagHasGivn && !tagHasSurn) {
            // Most lines end here: no rule looks at them, unless they are NAME lines laid out
            // so that their tag is not the second field, which only a line without a numeric
            // level or without a tag can be.
            if ((!level.isNumber || tag.empty()) && isMisplacedNameLine(line)) {
                const NameLineVerdict verdict = firstFailedTest(line, false);
                if (forgetAfterUnusedNameLine(level, levelText)) {
                    effects.nameLine = verdict;
                }
                enterNameStructure(level, levelText);
            }
            return effects;
        }

        // Under a translated name, its names serve in place of the main ones.
        Names& names = m_openTranslated > 0 ? m_translated[m_openTranslated - 1].names : m_main;
        if (tagHasGivn && !names.surname.empty() && contains<CharT>(line, kGivn)) {
            rewriteGivn(line, levelText, names);
            effects.rewritten = true;
            effects.givnRewritten = true;
        }
        if (tagHasSurn && !names.given.empty() &&
            (effects.rewritten ? m_rewritten.contains(kSurn) : contains<CharT>(line, kSurn))) {
            // The level and the given name are views of other lines: the rewritten GIVN line, if
            // there is one, is not needed to make this one.
            m_rewritten.clear();
            m_rewritten.append(levelText);
            m_rewritten.append(View(kSurnField));
            m_rewritten.append(names.given);
            effects.rewritten = true;
            effects.surnRewritten = true;
        }
        return effects;
    }

    using Tags = RuleTagUnits<CharT>;

    static constexpr auto kBlank = literal<CharT>(" ");
    static constexpr View kName = Tags::tagOf(TagRole::Name);
    static constexpr View kGivn = Tags::tagOf(TagRole::GivenName);
    static constexpr View kSurn = Tags::tagOf(TagRole::Surname);
    static constexpr auto kNameSlash = literal<CharT>("NAME /");
    static constexpr auto kDoubleSlash = literal<CharT>("//");
    static constexpr auto kSlash = literal<CharT>("/");
    static constexpr auto kGivnField = literal<CharT>(" GIVN ");
    static constexpr auto kSurnField = literal<CharT>(" SURN ");
    static constexpr auto kGivnName = literal<CharT>(" GIVN NAME");
    static constexpr auto kIndi = literal<CharT>("INDI");

    [[nodiscard]] static bool isTranslationTag(View tag) noexcept {
        return tag.size() == 4 && Tags::roleOfWord(detail::fourUnitsAt<CharT>(tag.data())) == TagRole::Translation;
    }

    // "0 @I1@ INDI", or "0 INDI": the record of a person. `tag` is the line's second field.
    [[nodiscard]] static bool isPersonRecordHeader(View line, View tag) noexcept {
        if (tag == kIndi.view()) {
            return true;
        }
        if (tag.size() < 3 || tag.front() != CharT('@') || tag.back() != CharT('@')) {
            return false;
        }
        const auto tagEnd = static_cast<std::size_t>(tag.data() - line.data()) + tag.size();
        // The blank, then the third field.
        return line.size() >= tagEnd + 5 && line[tagEnd] == CharT(' ') && slice(line, tagEnd + 1, 4) == kIndi.view() &&
               (line.size() == tagEnd + 5 || line[tagEnd + 5] == CharT(' '));
    }

    // A new record: nothing of the one before it holds any more.
    void startRecord(View line, View tag) noexcept {
        forgetNames();
        m_openTranslated = 0;
        m_inNameStructure = false;
        m_inPersonRecord = isPersonRecordHeader(line, tag);
        m_recordHeader = line;
    }

    // A line ends every structure whose line has a level at least its own, or all of them when its
    // level is not a number: the translated names opened there, and the structure of a NAME line.
    void leaveStructuresAt(Level level, View levelText) noexcept {
        if (!level.isNumber) {
            m_openTranslated = 0;
            m_inNameStructure = false;
            return;
        }
        while (m_openTranslated > 0 &&
               m_translated[m_openTranslated - 1].level.compareWith(levelText, level.value) <= 0) {
            --m_openTranslated;
        }
        if (m_inNameStructure && m_nameStructureLevel.compareWith(levelText, level.value) <= 0) {
            m_inNameStructure = false;
        }
    }

    // The structure of a NAME line begins here, unless the line lies inside the structure of one
    // above it (a call name under a name), which goes on: the lines under both belong to that name.
    void enterNameStructure(Level level, View levelText) {
        if (m_inNameStructure) {
            return;  // still open after leaveStructuresAt(): this line lies deeper
        }
        m_inNameStructure = level.isNumber;
        if (level.isNumber) {
            m_nameStructureLevel.assign(levelText, level.value);
        }
    }

    // A TRAN, ROMN or FONE line of a level of 1 or more: its names are cut from its own text by the
    // pieces of a NAME line, the given name being what follows the level and the tag. They serve
    // the GIVN and SURN lines under it and leave the main names alone.
    LineEffects openTranslatedName(View line, Level level, View levelText) {
        if (m_openTranslated == m_translated.size()) {
            m_translated.emplace_back();
        }
        OpenTranslation& opened = m_translated[m_openTranslated++];
        opened.level.assign(levelText, level.value);
        opened.names.clear();
        LineEffects effects;
        if (m_inNameStructure) {
            effects.translatedName = TranslatedName::GivesNoNames;
        }
        const std::size_t firstSlash = line.find(CharT('/'));
        if (firstSlash == View::npos || firstSlash + 1 == line.size()) {
            return effects;  // no second piece: no surname
        }
        const View surname = pieceAfter(line, firstSlash);
        const View given =
            trimLeft<CharT>(textAfter<CharT>(textAfter<CharT>(slice(line, 0, firstSlash), View(kBlank)), View(kBlank)));
        if (surname.empty() || given.empty()) {
            return effects;
        }
        opened.names.given.assign(given);
        opened.names.surname = surname;
        if (m_inNameStructure) {
            effects.translatedName = TranslatedName::GivesNames;
        }
        return effects;
    }

    // The `count` units at `from`, as far as the text goes: unlike substr(), no exception to throw,
    // which keeps the hot paths small enough to be inlined. The bounds are kept even where an earlier
    // look at the line says they hold: a mapped source that another program cuts short turns to
    // zeros between two looks (that run is refused), and no piece may then reach past its line.
    static View slice(View text, std::size_t from, std::size_t count) noexcept {
        from = std::min(from, text.size());
        return View(text.data() + from, std::min(count, text.size() - from));
    }

    // The piece of a line after its slash at `slash`: up to the next slash, or to the end.
    static View pieceAfter(View line, std::size_t slash) noexcept {
        const std::size_t next = line.find(CharT('/'), slash + 1);
        return slice(line, slash + 1, (next == View::npos ? line.size() : next) - slash - 1);
    }

    // Position of the next blank at or after `from`. Levels and tags are short, so a word at a time
    // (or a plain loop near the end of the line) beats a library search for them; a line that has
    // no blank that soon is searched by the library, whose scan keeps a huge line as fast as as many
    // bytes of short lines.
    static std::size_t findBlank(View line, std::size_t from) noexcept {
        constexpr std::size_t kWord = detail::kUnitsPerWord<CharT>;
        if constexpr (detail::blankInWordWorks) {
            for (int words = 0; words < 2 && from + kWord <= line.size(); ++words, from += kWord) {
                const std::size_t at = detail::blankInWord<CharT>(line.data() + from);
                if (at < kWord) {
                    return from + at;
                }
            }
        }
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
        return {slice(line, 0, firstBlank),
                slice(line, firstBlank + 1, (secondBlank == View::npos ? line.size() : secondBlank) - firstBlank - 1)};
    }

    // The tests that make a NAME line usable, in their order; the first that fails is the verdict.
    // The test on the tag is left out when the caller has already made it.
    static NameLineVerdict firstFailedTest(View line, bool tagHasName) {
        if (contains<CharT>(line, kNameSlash))
            return isSurnameFirst(line) ? NameLineVerdict::SurnameFirst : NameLineVerdict::NoGivenName;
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

    // "1 NAME /Kovács/ Ádám": a surname between the slashes and a given name after them.
    static bool isSurnameFirst(View line) noexcept {
        const std::size_t firstSlash = line.find(CharT('/'));
        const std::size_t secondSlash = line.find(CharT('/'), firstSlash + 1);
        if (secondSlash == View::npos) {
            return false;
        }
        return !trimLeft<CharT>(pieceAfter(line, firstSlash)).empty() &&
               !trimLeft<CharT>(pieceAfter(line, secondSlash)).empty();
    }

    // A line whose tag contains "NAME": remember its names and its level when it is usable,
    // otherwise forget the names it may stand in place of. A line that gives no names and is a part
    // of the name above it has no verdict of its own.
    std::optional<NameLineVerdict> takeNameLine(View line, Level level, View levelText) {
        NameLineVerdict verdict = firstFailedTest(line, true);
        if (verdict == NameLineVerdict::Used) {
            const std::size_t firstSlash = line.find(CharT('/'));
            if (firstSlash + 1 == line.size()) {
                verdict = NameLineVerdict::SinglePiece;
            } else {
                const View firstPiece = slice(line, 0, firstSlash);
                m_main.surname = pieceAfter(line, firstSlash);
                m_main.given.assignLeavingOut(textAfter<CharT>(firstPiece, View(kBlank)));
                m_hasNameLevel = level.isNumber;
                if (level.isNumber) {
                    m_nameLevel.assign(levelText, level.value);
                }
                return verdict;
            }
        }
        if (forgetAfterUnusedNameLine(level, levelText)) {
            return verdict;
        }
        return std::nullopt;
    }

    // A NAME line that gives no names stands in place of the remembered ones, so that the GIVN and
    // SURN lines after it are left alone, unless it lies deeper than the NAME line that gave them:
    // "2 _RUFNAME Peter" under "1 NAME Hans Peter /Müller/" is a part of that name. True when it
    // stands in their place.
    bool forgetAfterUnusedNameLine(Level level, View levelText) noexcept {
        if (!level.isNumber || !m_hasNameLevel || m_nameLevel.compareWith(levelText, level.value) <= 0) {
            forgetNames();
            return true;
        }
        return false;
    }

    void forgetNames() noexcept {
        m_main.clear();
        m_hasNameLevel = false;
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

    void rewriteGivn(View line, View level, Names& names) {
        names.given.trimRight();
        m_rewritten.clear();
        if (names.surname != kName) {
            m_rewritten.append(level);
            m_rewritten.append(View(kGivnField));
            m_rewritten.append(names.surname);
            return;
        }
        // A surname of exactly "NAME": the line is rebuilt from itself by three edits. It loses its
        // first "GIVN", then as many units as the given name has from position length(level) + 3
        // (counted from 1), and its first occurrence of the level becomes the level followed by
        // " GIVN NAME".
        const std::size_t givn = line.find(kGivn);
        if (givn < level.size()) {
            rewriteGivnInCopy(line, level, names.given.size());
            return;
        }
        // The usual case: the first "GIVN" lies after the level, so the edited line still starts
        // with the level, which is where the last edit finds it.
        std::array<View, 3> kept = {slice(line, 0, givn), line.substr(givn + kGivn.size()), View()};
        const std::size_t keptSize = line.size() - kGivn.size();
        const std::size_t deleteFrom = level.size() + 2;
        if (deleteFrom < keptSize) {
            eraseFrom(kept, deleteFrom, names.given.size());
        }
        if (!level.empty()) {
            m_rewritten.append(level);
            m_rewritten.append(View(kGivnName));
            dropFront(kept, level.size());
        }
        for (const View piece : kept) {
            if (!piece.empty()) {
                m_rewritten.append(piece);
            }
        }
    }

    // Removes `count` units (fewer where the text ends sooner) from position `from` of the text that
    // the pieces make one after the other; the pieces become at most three.
    static void eraseFrom(std::array<View, 3>& pieces, std::size_t from, std::size_t count) noexcept {
        std::array<View, 3> result{};
        std::size_t made = 0;
        std::size_t position = 0;
        const std::size_t eraseEnd = from + std::min(count, SIZE_MAX - from);
        for (const View piece : pieces) {
            const std::size_t start = position;
            const std::size_t end = position + piece.size();
            position = end;
            if (piece.empty()) {
                continue;
            }
            if (end <= from || start >= eraseEnd) {
                result[made++] = piece;
                continue;
            }
            if (start < from) {
                result[made++] = slice(piece, 0, from - start);
            }
            if (end > eraseEnd) {
                const View rest = piece.substr(eraseEnd - start);
                if (made == result.size()) {
                    return;  // cannot happen: two pieces give three at most
                }
                result[made++] = rest;
            }
        }
        pieces = result;
    }

    // Removes the first `count` units of the text that the pieces make.
    static void dropFront(std::array<View, 3>& pieces, std::size_t count) noexcept {
        for (View& piece : pieces) {
            const std::size_t dropped = std::min(count, piece.size());
            piece.remove_prefix(dropped);
            count -= dropped;
        }
    }

    // The same three edits on a copy of the line, for a first "GIVN" inside the level itself. This
    // one copies the line: a level that holds "GIVN" is not a number, and no real file has one.
    void rewriteGivnInCopy(View line, View level, std::size_t givenSize) {
        Text<CharT> copy(line);
        copy.erase(copy.find(kGivn), kGivn.size());
        const std::size_t deleteFrom = level.size() + 2;  // position length(level) + 3, counted from 1
        if (deleteFrom < copy.size()) {
            copy.erase(deleteFrom, givenSize);
        }
        const std::size_t at = copy.find(level);
        if (at != Text<CharT>::npos) {
            Text<CharT> replacement(level);
            replacement.append(View(kGivnName));
            copy.replace(at, level.size(), replacement);
        }
        m_copiedLine.swap(copy);
        m_rewritten.append(View(m_copiedLine));
    }

    Names m_main;
    RememberedLevel<CharT> m_nameLevel;  // of the NAME line that gave the main names, when it is a number
    bool m_hasNameLevel = false;
    // Translated names open at this line, the innermost last; entries past the open ones keep
    // their storage for the next.
    std::vector<OpenTranslation> m_translated;
    std::size_t m_openTranslated = 0;
    // Whether this line lies under a NAME line (of any kind) of the level below, told for reports.
    RememberedLevel<CharT> m_nameStructureLevel;
    bool m_inNameStructure = false;
    bool m_inPersonRecord = false;
    View m_recordHeader;
    RewrittenText<CharT> m_rewritten;
    Text<CharT> m_copiedLine;  // the rare rewritten line that has to be a copy (rewriteGivnInCopy)
};

}  // namespace quintolane
