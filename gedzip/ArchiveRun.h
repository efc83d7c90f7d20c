#pragma once

#include <cstdint>
#include <filesystem>

#include "core/NameSwapRun.h"
#include "core/OutputChoice.h"
#include "core/RunObserver.h"
#include "core/SourceFile.h"

namespace quintolane::gedzip {

// The run over a GEDZIP archive, through the disk: gedcom.ged is taken out into a hidden working
// file in the result's folder, processed by the core like any text file into a second one, and the
// archive is written again by libzip with every other entry copied as it is stored; the result is
// then put in place like any result, or written to a stream. Memory does not follow the sizes of
// the entries. The archive is looked at again before the result is kept: a change made to it
// meanwhile ends the run as for a text file. `archive` is the loaded archive file, `shownPath` its
// name in messages; the elapsed time counts from `startTick`. Throws QuintolaneError as
// runNameSwap does, and when the archive is damaged, holds no gedcom.ged at its root, cannot be
// rebuilt whole, or would not fit in the folder.
[[nodiscard]] RunResult runNameSwapOnArchive(const SourceFile& archive, const std::filesystem::path& shownPath,
                                             const OutputChoice& output, RunObserver& observer,
                                             const PassOptions& options, std::uint32_t startTick);

}  // namespace quintolane::gedzip
