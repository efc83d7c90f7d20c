/*
 * Instantiates the plain line pass over SwappedUnit text for both outputs.
 */
#include "core/LinePassBodies.h"

namespace quintolane::detail {

template struct PlainLinePass<SwappedUnit, TextWriter<SwappedUnit>>;
template struct PlainLinePass<SwappedUnit, PartOutput<SwappedUnit>>;

}  // namespace quintolane::detail
