/*
 * Instantiates the plain line pass over char text for both outputs.
 */
#include "core/LinePassBodies.h"

namespace quintolane::detail {

template struct PlainLinePass<char, TextWriter<char>>;
template struct PlainLinePass<char, PartOutput<char>>;

}  // namespace quintolane::detail
