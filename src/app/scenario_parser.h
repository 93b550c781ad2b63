#pragma once
// Reads a scenario script into steps, refusing the whole script when any line is wrong
// (an unknown command, a missing or malformed argument, a component type, field or
// operation the registry does not know) so that nothing runs half a test. Each error is
// "file:line: what was wrong (usage: ...)".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario.h"

namespace kerbside {

class TypeRegistry;

struct ScenarioParse {
    std::optional<Scenario> scenario;  // set only when there are no errors
    std::vector<std::string> errors;
};

// Component types, fields, operations and call arguments are checked against `types`
// when it is given.
ScenarioParse parseScenario(std::string_view text, const std::string& file,
                            const TypeRegistry* types = nullptr);
ScenarioParse parseScenarioFile(const std::filesystem::path& path, const TypeRegistry* types = nullptr);

}  // namespace kerbside
