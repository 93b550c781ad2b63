// clip-render CATALOGUE OUT_DIR [SECONDS]: each clip of the catalogue as OUT_DIR/<name>.wav
// (the name's slashes become dashes), in the mixer's stereo; a looping clip is written
// repeated to at least SECONDS (default 3), so that its joins can be heard and seen.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/clip_catalogue.h"
#include "engine/audio/mixer.h"
#include "engine/audio/wav_writer.h"

int main(int argc, char** argv) {
    using namespace kerbside;
    if (argc < 3) {
        std::fprintf(stderr, "usage: clip-render CATALOGUE OUT_DIR [SECONDS]\n");
        return 2;
    }
    const double loopSeconds = argc > 3 ? std::atof(argv[3]) : 3.0;
    std::string error;
    auto catalogue = ClipCatalogue::read(argv[1], error);
    if (!catalogue) {
        std::fprintf(stderr, "clip-render: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    for (const auto& [name, entry] : catalogue->entries()) {
        const AudioClip::Samples mono = ClipCatalogue::synthesise(entry);
        std::size_t frames = mono.size();
        if (entry.loop)
            while (static_cast<double>(frames) < loopSeconds * Mixer::kSampleRate) frames += mono.size();
        std::vector<float> stereo(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i % mono.size()];
        std::string file = name;
        for (char& c : file)
            if (c == '/') c = '-';
        const auto path = std::filesystem::path(argv[2]) / (file + ".wav");
        if (!writeWav(path, stereo, 2, Mixer::kSampleRate, error)) {
            std::fprintf(stderr, "clip-render: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.string().c_str());
    }
    return 0;
}
