#pragma once
// Loading a scene the scene builder made (build/<preset>/scenes/...) into a test's
// runtime as build index `buildIndex`, failing the test with the target to build when
// the file is not there.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace kerbside::testing {

inline void loadBuiltScene(Runtime& runtime, const std::filesystem::path& file, int buildIndex,
                           const std::string& target) {
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: build the " << target << " target";
    ParseResult parsed = parseSceneFile(file, runtime.types());
    ASSERT_TRUE(parsed.document) << parsed.error;
    std::string error;
    ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, buildIndex, error)) << error;
}

}  // namespace kerbside::testing
