/*
 * Joins the parts of a stamped result's name; attempts 0 and 1 both leave the number out.
 */
#include "core/OutputChoice.h"

namespace quintolane {

std::string stampedFileName(std::string_view stamp, unsigned attempt, std::string_view extension) {
    std::string name = "GED";
    name += stamp;
    if (attempt > 1) {
        name += '-';
        name += std::to_string(attempt);
    }
    name += extension;
    return name;
}

}  // namespace quintolane
