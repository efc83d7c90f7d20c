#pragma once

#include <cstdint>
#include <filesystem>

namespace quintolane {

// Copies the whole file open for reading at `from` into the existing file open for writing at
// `to`, in place, as "> PATH" would, so that the file keeps its owner, group, permission bits
// and hard links. The room the new content needs is claimed first, so that a full disk ends the
// copy before anything of the file is written over; then the bytes are written from the start, the
// file cut to their length and synced to the disk. Throws QuintolaneError naming `nameForErrors`.
void copyInPlace(int from, int to, const std::filesystem::path& nameForErrors);

}  // namespace quintolane
