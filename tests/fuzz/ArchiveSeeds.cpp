// Writes the archives that the archive tests make into a folder, as the first inputs of the
// archive fuzzer: quintolane_archive_seeds FOLDER.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/gedzip/ArchiveCases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage : quintolane_archive_seeds DOSSIER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& cases : {archivecases::keptArchives(), archivecases::refusedArchives()}) {
        for (const archivecases::NamedArchive& archive : cases) {
            std::ofstream(folder / (std::string(archive.name) + ".gdz"), std::ios::binary)
                << ziptest::rawArchive(archive.archive);
        }
    }
    const std::filesystem::path family = folder / "family.gdz";
    ziptest::writeArchive(family, archivecases::familyArchive());
    return 0;
}
