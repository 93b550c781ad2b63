#pragma once
// Reads a scenario script from disk. Only a regular file is a script: a folder, a
// device (/dev/zero), a pipe or a socket is refused before a byte is read, so that a
// wrong path can neither run as an empty script nor block or fill memory. The size cap
// is applied while reading, so a file that grows as it is read is cut off at the cap.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace kerbside {

// A scenario is a few hundred lines; anything near this size is the wrong file.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

struct ScriptFileRead {
    std::optional<std::string> text;  // set when the file was read whole
    std::string error;                // otherwise "path: why", naming the file
};

ScriptFileRead readScriptFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxScriptBytes);

}  // namespace kerbside
