// Text layout of a whole language switch: every Text of the built front end (the menu's
// windows, the 40 rule pages, the daily tiles, the intro), laid out with best fit into
// glyph quads after the menu's language operation has rewritten them.
//
//   BM_MenuLanguageSwitch/warm  the player switches between languages already seen:
//                               shapings and glyphs come from the caches
//   BM_MenuLanguageSwitch/cold  the first switch of a run: every text shaped and every
//                               glyph rendered into the atlas afresh
// Goal: a switch under 10 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/text_system.h"
#include "engine/ui/text_layout.h"
#include "frontend/main_menu.h"

namespace kerbside {
namespace {

struct Language {
    const char* code;
    void (MainMenu::*choose)();
};
const Language kLanguages[] = {{"zh", &MainMenu::ChineseFunction},  {"fr", &MainMenu::FrenchFucntion},
                               {"es", &MainMenu::SpanishFucntion},  {"de", &MainMenu::GermanFucntion},
                               {"ja", &MainMenu::JapensesFucntion}, {"en", &MainMenu::EnglishFucntion}};

void BM_MenuLanguageSwitch(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    Engine engine;
    Runtime& runtime = engine.runtime();
    registerGameTypes(runtime.types());
    ParseResult parsed = parseSceneFile(defaultSceneDir("text_bench") / "frontend.json", runtime.types());
    std::string error = parsed.error;
    if (!parsed.document || !runtime.scenes().loadDocument(*parsed.document, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    runtime.runFrames(1);
    MainMenu* menu = runtime.activeScene()->findObjectOfType<MainMenu>(true);
    std::vector<const Text*> texts;
    for (const auto& root : runtime.activeScene()->roots())
        for (const Text* t : root->getComponentsInChildren<Text>(true)) texts.push_back(t);
    TextSystem& system = runtime.service<TextSystem>();
    if (!menu || !system.engine()) {
        state.SkipWithError("no menu or no fonts");
        return;
    }

    std::size_t quads = 0, next = 0;
    for (auto _ : state) {
        const Language& language = kLanguages[next++ % std::size(kLanguages)];
        if (cold) {
            state.PauseTiming();
            system.useFonts(FontSet::discover(runtime.log()));
            state.ResumeTiming();
        }
        (menu->*language.choose)();
        system.setLanguage(language.code);
        for (const Text* t : texts)
            if (auto layout = layoutText(*t, *system.engine(), language.code)) quads += layout->quads.size();
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["quads"] =
        benchmark::Counter(static_cast<double>(quads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuLanguageSwitch)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside
