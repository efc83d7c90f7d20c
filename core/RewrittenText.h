#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "core/CodeUnitText.h"
#include "core/GivenName.h"

// The new text of a line the rules rewrote, as the few pieces it is made of: views of the line
// itself, of the rules' fixed words and of the remembered names, which are views of earlier lines.
// Nothing is copied, so that a rewritten line costs no memory whatever the length of its names; the
// pieces are written one after the other.
namespace quintolane {

template <typename CharT>
class RewrittenText {
public:
    using View = TextView<CharT>;

    static constexpr std::size_t kMostPieces = 6;

    void clear() noexcept { m_count = 0; }

    void append(View text) noexcept { m_pieces[m_count++] = {text, false}; }
    // A given name, its words left out.
    void append(const GivenName<CharT>& name) noexcept { m_pieces[m_count++] = {name.text(), name.leavesOut()}; }

    // Calls `write` with every run of units of the line, in order.
    template <typename Write>
    void forEachRun(Write&& write) const {
        for (std::size_t k = 0; k < m_count; ++k) {
            if (m_pieces[k].leavesOut) {
                GivenName<CharT>::forEachRun(m_pieces[k].text, write);
            } else if (!m_pieces[k].text.empty()) {
                write(m_pieces[k].text);
            }
        }
    }

    // Whether the line holds `needle`, a word of 1 to 8 units, possibly across pieces.
    [[nodiscard]] bool contains(View needle) const noexcept {
        // The last units seen, fewer than the needle has, followed by the start of the next run.
        std::array<CharT, 16> joint{};
        std::size_t kept = 0;
        const std::size_t carried = needle.size() - 1;
        bool found = false;
        forEachRun([&](View run) {
            if (found) {
                return;
            }
            if (run.find(needle) != View::npos) {
                found = true;
                return;
            }
            const std::size_t taken = std::min(run.size(), carried);
            for (std::size_t i = 0; i < taken; ++i) {
                joint[kept + i] = run[i];
            }
            if (View(joint.data(), kept + taken).find(needle) != View::npos) {
                found = true;
                return;
            }
            // Keep the last units of what was seen, for the next joint.
            if (run.size() >= carried) {
                kept = carried;
                for (std::size_t i = 0; i < carried; ++i) {
                    joint[i] = run[run.size() - carried + i];
                }
            } else {
                const std::size_t total = kept + taken;
                const std::size_t keep = std::min(total, carried);
                for (std::size_t i = 0; i < keep; ++i) {
                    joint[i] = joint[total - keep + i];
                }
                kept = keep;
            }
        });
        return found;
    }

    // The whole line in one string, for reports.
    [[nodiscard]] Text<CharT> joined() const {
        Text<CharT> text;
        forEachRun([&text](View run) { text.append(run); });
        return text;
    }

private:
    struct Piece {
        View text;
        bool leavesOut = false;  // a given name whose "NAME" words are left out
    };

    std::array<Piece, kMostPieces> m_pieces{};
    std::size_t m_count = 0;
};

}  // namespace quintolane
