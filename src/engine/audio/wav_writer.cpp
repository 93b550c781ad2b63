/*
 * Checks the format and the size, then writes a 44-byte header and the samples as 16-bit integers.
 * The file is opened only once the checks pass, so a refused call leaves an existing file as it
 * was. Numbers are split into bytes by hand, low byte first, which keeps the file little-endian on
 * any machine.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace kerbside {

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
              int sampleRate, std::string& error) {
    if (channels < 1 || channels > 8 || sampleRate < 1 || sampleRate > 384000) {
        error = file.string() + ": no WAV has " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz";
        return false;
    }
    // The RIFF sizes are 32-bit: keep well inside them.
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(interleaved.size()) * 2;
    if (dataBytes > 0xfffffff0u - 36) {
        error = file.string() + ": too long for a WAV file";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    const auto ch = static_cast<std::uint16_t>(channels);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    out.write("RIFF", 4);
    // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
    // for the head of the data chunk.
    put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, ch);
    put32(out, rate);
    // Bytes per second: at most 384000 * 8 * 2 = 6144000, well within 32 bits.
    put32(out, rate * ch * 2);
    put16(out, static_cast<std::uint16_t>(ch * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, static_cast<std::uint32_t>(dataBytes));
    std::vector<char> bytes(interleaved.size() * 2);
    for (std::size_t i = 0; i < interleaved.size(); ++i) {
        // NaN and infinities become silence, since clamp would pass a NaN on to lround. Full scale
        // is symmetric: 1 gives 32767 and -1 gives -32767.
        const float s = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        const auto u = static_cast<std::uint16_t>(v);
        bytes[2 * i] = static_cast<char>(u & 0xff);
        bytes[2 * i + 1] = static_cast<char>(u >> 8);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below also catches a failure in the last
    // bytes.
    out.close();
    if (!out) {
        error = file.string() + ": writing failed";
        return false;
    }
    return true;
}

}  // namespace kerbside
