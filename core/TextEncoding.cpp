/*
 * Tells a file's encoding from its first two bytes alone, and names it for display.
 */
#include "core/TextEncoding.h"

namespace quintolane {

std::string_view TextEncoding::name() const noexcept {
    switch (width) {
        case Width::Bits8:
            return "8 bits";
        case Width::Utf16LittleEndian:
            return byteOrderMark ? "UTF-16 LE avec BOM" : "UTF-16 LE";
        case Width::Utf16BigEndian:
            return byteOrderMark ? "UTF-16 BE avec BOM" : "UTF-16 BE";
    }
    return "";
}

TextEncoding detectEncoding(std::string_view leadingBytes) noexcept {
    // An empty or one-byte text counts as 8-bit.
    if (leadingBytes.size() < 2) {
        return {};
    }
    // Where char is signed, byte FF would read as -1 and never equal 0xFF, hence the casts.
    const auto first = static_cast<unsigned char>(leadingBytes[0]);
    const auto second = static_cast<unsigned char>(leadingBytes[1]);
    if (first == 0xFF && second == 0xFE)
        return {TextEncoding::Width::Utf16LittleEndian, true};
    if (first == 0xFE && second == 0xFF)
        return {TextEncoding::Width::Utf16BigEndian, true};
    // No mark is recorded, so headerBytes() is 0 and the "0" stays part of the text.
    if (first == '0' && second == 0x00)
        return {TextEncoding::Width::Utf16LittleEndian, false};
    if (first == 0x00 && second == '0')
        return {TextEncoding::Width::Utf16BigEndian, false};
    return {};
}

}  // namespace quintolane
