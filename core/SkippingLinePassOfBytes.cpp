/*
 * Explicitly instantiates SkippingLinePass for char text, with TextWriter and PartOutput.
 */
#include "core/LinePassBodies.h"

namespace quintolane::detail {

template struct SkippingLinePass<char, TextWriter<char>>;
template struct SkippingLinePass<char, PartOutput<char>>;

}  // namespace quintolane::detail
