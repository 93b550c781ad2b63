#pragma once
// Writes interleaved float samples as a 16-bit PCM WAV file (what every tool reads),
// rounding and limiting each sample to full scale.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kerbside {

// False, with `error` naming the file and the fault, when it cannot be written.
bool writeWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
              int sampleRate, std::string& error);

}  // namespace kerbside
