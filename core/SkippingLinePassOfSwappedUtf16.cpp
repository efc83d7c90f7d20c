/*
 * Explicitly instantiates SkippingLinePass for SwappedUnit text, with TextWriter and PartOutput.
 */
#include "core/LinePassBodies.h"

namespace quintolane::detail {

template struct SkippingLinePass<SwappedUnit, TextWriter<SwappedUnit>>;
template struct SkippingLinePass<SwappedUnit, PartOutput<SwappedUnit>>;

}  // namespace quintolane::detail
