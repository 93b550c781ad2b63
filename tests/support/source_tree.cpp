/*
 * Turns the folder named by a build-time macro into a path.
 */
#include "support/source_tree.h"

namespace kerbside::testing {

std::filesystem::path sourceTree() {
    return KERBSIDE_SOURCE_TREE;
}

}  // namespace kerbside::testing
