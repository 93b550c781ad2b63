// The art catalogue: reading and checking it, and making every piece it lists, as a
// scene load does for the pieces it names (the town names most of them).

#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "engine/render/art/art_catalogue.h"

namespace kerbside {
namespace {

std::string catalogueText() {
    std::ifstream in(art::gameArtFile(KERBSIDE_SOURCE_CONTENT_DIR));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_ArtCatalogueLoad(benchmark::State& state) {
    const std::string text = catalogueText();
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(art::ArtCatalogue::parse(text, "catalogue.json", &error));
    }
}
BENCHMARK(BM_ArtCatalogueLoad)->Unit(benchmark::kMicrosecond);

// Every mesh, or every texture, made from a freshly loaded catalogue.
void BM_ArtMakeAll(benchmark::State& state) {
    const bool textures = state.range(0) == 1;
    const std::string text = catalogueText();
    std::size_t pieces = 0, triangles = 0, pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        std::unique_ptr<art::ArtCatalogue> art = art::ArtCatalogue::parse(text, "catalogue.json", &error);
        state.ResumeTiming();
        pieces = triangles = pixels = 0;
        if (textures) {
            for (const std::string& name : art->textureNames()) {
                const art::TextureData* t = art->texture(name);
                pixels += static_cast<std::size_t>(t->width * t->height);
                ++pieces;
            }
        } else {
            for (const std::string& name : art->meshNames()) {
                triangles += art->mesh(name)->indices.size() / 3;
                ++pieces;
            }
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    if (textures)
        state.counters["pixels"] = static_cast<double>(pixels);
    else
        state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["per_piece"] =
        benchmark::Counter(static_cast<double>(pieces),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ArtMakeAll)->ArgName("textures")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside
