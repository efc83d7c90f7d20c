#pragma once

#include <filesystem>

#include "core/NameSwapRun.h"
#include "core/RunObserver.h"

// The one entry point for the window and the command-line tool: a GEDCOM file or text goes through
// the core's run as it is, a GEDZIP archive (a zip file holding gedcom.ged and media files) gives
// an archive again, with its gedcom.ged processed and everything else copied unchanged.
namespace quintolane::gedzip {

// True when `path` is a regular file whose first bytes are a zip local header, "PK\3\4".
[[nodiscard]] bool isZipFile(const std::filesystem::path& path);

// Runs the name swap over `source`. For a GEDZIP archive the result is an archive: named
// "GED" + stamp + ".gdz" in a stamped folder (the stamp being that of gedcom.ged's last line
// without SURN), or written to the path given; savedPath names it. Standard input, a pipe or a
// FIFO that starts as a zip file is taken as an archive too (see runNameSwapOnArchive). The source
// is only read, the result written through a temporary file renamed into place, or not at all.
// Throws QuintolaneError, naming the file and the reason, as runNameSwap does, and when an archive
// is damaged, holds no gedcom.ged at its root, or cannot be rebuilt whole; also when memory runs
// out.
[[nodiscard]] RunResult runNameSwapOnFileOrArchive(const std::filesystem::path& source, const OutputChoice& output,
                                                   RunObserver& observer, const PassOptions& options = {});

}  // namespace quintolane::gedzip
