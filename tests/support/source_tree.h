#pragma once
// The repository's own folder, for tests that read what is checked in (content/). It is
// named by the build, not by __FILE__: a compiler cache that rewrites paths to relative
// ones would make __FILE__ depend on the folder a test runs in.

#include <filesystem>

namespace kerbside::testing {

std::filesystem::path sourceTree();

}  // namespace kerbside::testing
