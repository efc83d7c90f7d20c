/*
 * Explicitly instantiates SkippingLinePass for char16_t text, with TextWriter and PartOutput.
 */
#include "core/LinePassBodies.h"

namespace quintolane::detail {

template struct SkippingLinePass<char16_t, TextWriter<char16_t>>;
template struct SkippingLinePass<char16_t, PartOutput<char16_t>>;

}  // namespace quintolane::detail
