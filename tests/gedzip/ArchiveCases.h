#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gedzip/ZipTestSupport.h"

// The archives the tests make, also the seeds of the archive fuzzer.
namespace archivecases {

inline const std::string kText =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Jean\r\n2 SURN Dupont\r\n0 TRLR\r\n";
inline const std::string kSwapped =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n2 SURN Jean\r\n0 TRLR\r\n";

// Bytes that compress, but differently at each level, so that recompressing them would show.
inline std::string photoBytes() {
    std::string bytes;
    std::uint32_t seed = 99;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245U + 12345U;
        bytes += static_cast<char>('a' + (seed >> 16) % ((seed >> 28) + 2));
    }
    return bytes;
}

// An archive as a genealogy program would make it: the text first, then a folder of media, one
// compressed at a level of its own with a comment and a date, one stored although it compresses.
inline std::vector<ziptest::Entry> familyArchive() {
    return {
        ziptest::entry("gedcom.ged", kText),
        ziptest::entry("m\xC3\xA9"
                       "dias/",
                       "", ZIP_CM_STORE),
        ziptest::entry("m\xC3\xA9"
                       "dias/photo \xC3\xA9t\xC3\xA9.jpg",
                       photoBytes(), ZIP_CM_DEFLATE, 1, "mariage, 1923", 1600000000),
        ziptest::entry("notes.txt", std::string(2000, '-') + "rien \xC3\xA0 voir", ZIP_CM_STORE, 0, "", 1500000000)};
}

struct NamedArchive {
    const char* name;
    ziptest::RawArchive archive;
};

inline void PrintTo(const NamedArchive& row, std::ostream* out) {
    *out << row.name;
}

inline const std::string kUtf16Text = std::string("\xFF\xFE", 2) + [] {
    std::string units;
    for (const char c : kText) {
        units += c;
        units += '\0';
    }
    return units;
}();

// Archives that libzip reads but does not write this way: what the result keeps of them, byte for
// byte. Comments and names in Latin-1 or code page 437 stay as their bytes.
inline std::vector<NamedArchive> keptArchives() {
    return {
        NamedArchive{
            "latin1_comments",
            ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated(),
                                 ziptest::raw("photo.jpg", photoBytes()).withComment("mariage \xE9t\xE9 1923")},
                                "Arbre de la famille Andr\xE9, \xA9 1999")},
        NamedArchive{"cp437_names_and_comments",
                     ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated().withComment("texte \x82t\x82"),
                                          ziptest::raw("m\x82"
                                                       "dias/\x82t\x82.jpg",
                                                       photoBytes())
                                              .deflated()
                                              .withComment("\x85 Paris")},
                                         "\x80\x81\x82 code page 437")},
        NamedArchive{"data_descriptors",
                     ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated().withDataDescriptor(),
                                          ziptest::raw("photo.jpg", photoBytes()).withDataDescriptor()})},
        NamedArchive{"zip64", ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated(),
                                                   ziptest::raw("photo.jpg", photoBytes())},
                                                  "", true)},
        NamedArchive{"zip64_data_descriptors",
                     ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated().withDataDescriptor(),
                                          ziptest::raw("photo.jpg", photoBytes()).withDataDescriptor()},
                                         "", true)},
        NamedArchive{"unix_attributes",
                     ziptest::RawArchive({ziptest::raw("gedcom.ged", kText).deflated().withUnixMode(0100644),
                                          ziptest::raw("photos/", "").withUnixMode(040755),
                                          ziptest::raw("photos/marie.jpg", photoBytes()).withUnixMode(0100600)})},
        NamedArchive{"stored_text", ziptest::RawArchive({ziptest::raw("gedcom.ged", kText),
                                                         ziptest::raw("photo.jpg", photoBytes()).deflated()})},
        NamedArchive{"utf16_text", ziptest::RawArchive({ziptest::raw("gedcom.ged", kUtf16Text).deflated()})},
        NamedArchive{"text_then_zeros",
                     ziptest::RawArchive({ziptest::raw("gedcom.ged", kText + std::string(3 << 20, '\0')).deflated()})}};
}

// Archives that must be refused, made byte by byte.
inline ziptest::RawArchive linkedText() {
    return ziptest::RawArchive({ziptest::raw("gedcom.ged", "../../.bashrc").withUnixMode(0120777)});
}
inline ziptest::RawArchive encryptedMedia() {
    return ziptest::RawArchive(
        {ziptest::raw("gedcom.ged", kText), ziptest::raw("photo.jpg", photoBytes()).withFlags(0x0001)});
}
inline ziptest::RawArchive textLongerThanAnnounced() {
    return ziptest::RawArchive(
        {ziptest::raw("gedcom.ged", kText + std::string(300000, 'x')).deflated().announcing(1000)});
}

inline std::vector<NamedArchive> refusedArchives() {
    return {{"text_that_is_a_link", linkedText()},
            {"encrypted_entry", encryptedMedia()},
            {"more_bytes_than_announced", textLongerThanAnnounced()}};
}

}  // namespace archivecases
