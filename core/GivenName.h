#pragma once

#include <cstddef>

#include "core/CodeUnitText.h"

// A given name as the rules remember it: a view of the line that gave it, never a copy, so that a
// NAME line of any length costs no memory. The given name of a NAME line is the first piece of the
// line with every "NAME" in it left out (found from left to right, so "NANAMEME" keeps the "NAME"
// its halves make once joined); such a name is kept as the view with those words still in it, and
// they are left out again wherever it is written.
namespace quintolane {

template <typename CharT>
class GivenName {
public:
    using View = TextView<CharT>;

    static constexpr auto kLeftOut = literal<CharT>("NAME");

    // `text` as it is.
    void assign(View text) noexcept {
        m_text = text;
        m_size = text.size();
        m_leavesOut = false;
    }

    // `text` without every "NAME" in it and without the blanks and control characters that begin
    // what is left.
    void assignLeavingOut(View text) noexcept {
        std::size_t from = 0;
        for (;;) {
            const std::size_t word = text.find(kLeftOut.view(), from);
            const std::size_t keptEnd = word == View::npos ? text.size() : word;
            while (from < keptEnd && isTrimmable(text[from])) {
                ++from;
            }
            if (from < keptEnd || word == View::npos) {
                break;
            }
            from = word + kLeftOut.view().size();
        }
        setLeavingOut(text.substr(from));
    }

    void clear() noexcept { assign(View()); }

    [[nodiscard]] bool empty() const noexcept { return m_size == 0; }
    // Code units once the words are left out.
    [[nodiscard]] std::size_t size() const noexcept { return m_size; }
    // The view and whether "NAME" is to be left out of it wherever it is written.
    [[nodiscard]] View text() const noexcept { return m_text; }
    [[nodiscard]] bool leavesOut() const noexcept { return m_leavesOut; }

    // Drops the blanks and control characters that end the name.
    void trimRight() noexcept {
        if (!m_leavesOut) {
            assign(quintolane::trimRight<CharT>(m_text));
            return;
        }
        std::size_t keptEnd = 0;  // after the last unit kept that is not trimmable
        forEachRun(m_text, [&](View run) {
            const View trimmed = quintolane::trimRight<CharT>(run);
            if (!trimmed.empty()) {
                keptEnd = static_cast<std::size_t>(trimmed.data() - m_text.data()) + trimmed.size();
            }
        });
        setLeavingOut(m_text.substr(0, keptEnd));
    }

    // Calls `write` with every run of units of the name, in order, the words left out.
    template <typename Write>
    void forEachRun(Write&& write) const {
        if (m_leavesOut) {
            forEachRun(m_text, write);
        } else if (!m_text.empty()) {
            write(m_text);
        }
    }

    // The same for any text: its runs between the words left out.
    template <typename Write>
    static void forEachRun(View text, Write&& write) {
        std::size_t from = 0;
        for (std::size_t word = text.find(kLeftOut.view()); word != View::npos;
             word = text.find(kLeftOut.view(), from)) {
            if (word > from) {
                write(text.substr(from, word - from));
            }
            from = word + kLeftOut.view().size();
        }
        if (from < text.size()) {
            write(text.substr(from));
        }
    }

private:
    void setLeavingOut(View text) noexcept {
        std::size_t words = 0;
        for (std::size_t word = text.find(kLeftOut.view()); word != View::npos;
             word = text.find(kLeftOut.view(), word + kLeftOut.view().size())) {
            ++words;
        }
        m_text = text;
        m_size = text.size() - words * kLeftOut.view().size();
        m_leavesOut = words != 0;
    }

    View m_text;
    std::size_t m_size = 0;
    bool m_leavesOut = false;
};

}  // namespace quintolane
