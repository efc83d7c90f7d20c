#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quintolane {

// How the code units of a file are laid out. Files are 8-bit text unless they announce 16-bit
// text: a byte-order mark FF FE or FE FF, or, without one, a first unit "0" (bytes 30 00 or 00 30),
// as every GEDCOM file begins with "0 HEAD".
struct TextEncoding {
    enum class Width : std::uint8_t { Bits8, Utf16LittleEndian, Utf16BigEndian };

    Width width = Width::Bits8;
    bool byteOrderMark = false;

    [[nodiscard]] bool isUtf16() const noexcept { return width != Width::Bits8; }
    // 16-bit text whose byte order is not this machine's.
    [[nodiscard]] bool isOtherByteOrder() const noexcept {
        return isUtf16() && (width == Width::Utf16BigEndian) != (std::endian::native == std::endian::big);
    }
    [[nodiscard]] std::size_t headerBytes() const noexcept { return byteOrderMark ? 2 : 0; }
    [[nodiscard]] std::string_view name() const noexcept;

    friend bool operator==(const TextEncoding&, const TextEncoding&) = default;
};

[[nodiscard]] TextEncoding detectEncoding(std::string_view leadingBytes) noexcept;

}  // namespace quintolane
