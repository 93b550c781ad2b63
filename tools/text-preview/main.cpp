// kerbside_text_preview --scene build/ci/scenes/frontend.json --language de \
//     --show dailyrewardWindow --out daily-de.png [--scale 1.5]
//
// Loads a built scene with every game type, switches it to the language (the menu's or
// the town's own language operation, whichever the scene has), shows the objects named
// by id, and draws what is then shown on the canvas: images as flat panels of their
// colour, texts as the text engine lays them out, glyph by glyph from its atlas. The
// quads are rasterised on the CPU exactly as the renderer would draw them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/game_types.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/text/text_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_screen.h"
#include "frontend/main_menu.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// The image being painted: three floats per pixel, rows stored top first as the PNG wants them,
// while callers count y upwards from the bottom. draw sets `scale` anew for each object that has a
// canvas rect.
struct Picture {
    int width, height;
    float scale;  // pixels per canvas unit of the canvas being drawn
    std::vector<float> rgb;

    // Pixels outside the picture are dropped here, so callers may pass any coordinates. The colour
    // moves towards `c` by `alpha`: 0.12 blended with 1 at alpha 0.5 becomes 0.56.
    void blend(int x, int y, const Color& c, float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        // In a picture 720 high, y 0 lands in stored row 719, the bottom one.
        float* p = &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];  // y up on the canvas
        p[0] += (c.r - p[0]) * alpha;
        p[1] += (c.g - p[1]) * alpha;
        p[2] += (c.b - p[2]) * alpha;
    }
    // Edges are rounded outwards, so a partly covered pixel is painted whole: x 10 and width 5 at
    // scale 1.5 span 15 to 22.5 and paint pixels 15 to 22.
    void fill(const Rect& r, const Color& c) {
        const int x0 = static_cast<int>(std::floor(r.x * scale)),
                  x1 = static_cast<int>(std::ceil((r.x + r.width) * scale));
        const int y0 = static_cast<int>(std::floor(r.y * scale)),
                  y1 = static_cast<int>(std::ceil((r.y + r.height) * scale));
        // Clipping the loops to the picture keeps a huge or far-off rect from costing time on
        // pixels blend would drop.
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) blend(x, y, c, c.a);
    }
    // One glyph quad, sampled from its atlas page at the pixel centres it covers.
    void glyph(const text::GlyphQuad& q, const art::TextureData& page) {
        const float px0 = q.position.x * scale, py0 = q.position.y * scale;
        const float pw = q.position.width * scale, ph = q.position.height * scale;
        for (int y = static_cast<int>(std::floor(py0)); y < static_cast<int>(std::ceil(py0 + ph)); ++y)
            for (int x = static_cast<int>(std::floor(px0)); x < static_cast<int>(std::ceil(px0 + pw)); ++x) {
                // Adding 0.5 takes the pixel's centre; its share of the quad's width is then
                // carried over to the same share of the uv rect.
                const float u = q.uv.x + (x + 0.5f - px0) / pw * q.uv.width;
                const float v = q.uv.y + (1 - (y + 0.5f - py0) / ph) * q.uv.height;  // v runs down the page
                // The clamp keeps a sample at or beyond the page's edge inside the texture: u of 1
                // would otherwise index one column too far.
                const int tx = std::clamp(static_cast<int>(u * page.width), 0, page.width - 1);
                const int ty = std::clamp(static_cast<int>(v * page.height), 0, page.height - 1);
                // The page holds four bytes per pixel and just the fourth, the coverage, is read;
                // the colour comes from the quad.
                const float a = page.rgba[(static_cast<std::size_t>(ty) * page.width + tx) * 4 + 3] / 255.0f;
                blend(x, y, q.color, a * q.color.a);
            }
    }
};

// Paints an object before its children and siblings in their order, so what comes later lies on
// top. An inactive object ends the walk for its whole subtree, whereas one without a canvas rect
// is skipped but its children are still visited.
void draw(const SceneObject& object, Picture& out, text::TextEngine& engine, const std::string& language) {
    if (!object.activeSelf()) return;
    const auto* rt = object.getComponent<RectTransform>();
    const auto rect = rt ? rt->canvasRect() : std::nullopt;
    if (rect) {
        // Must come before any painting of this object, since fill, layoutText and glyph all work
        // with this scale.
        out.scale = rt->canvas()->scaleFactor();
        if (const auto* image = object.getComponent<Image>(); image && image->enabled()) {
            Color c = image->color;
            // A partial fill is not cut to size: an amount of 0.3 paints the whole rect, and 0
            // makes it fully transparent.
            c.a *= std::clamp(image->fillAmount(), 0.0f, 1.0f) > 0 ? 1.0f : 0.0f;
            out.fill(*rect, c);
        }
        if (const auto* label = object.getComponent<Text>(); label && label->enabled()) {
            // The layout is made at the picture's scale, yet its quads are in canvas units, which
            // glyph multiplies by that scale again.
            if (auto layout = layoutText(*label, engine, language, out.scale)) {
                for (const text::GlyphQuad& q : layout->quads)
                    out.glyph(q, engine.atlas().pages()[static_cast<std::size_t>(q.page)].texture);
                // Text that does not fit is reported with its object's path, but it is still drawn
                // and the run still succeeds.
                if (!layout->fits) std::fprintf(stderr, "overflows: %s\n", object.path().c_str());
            }
        }
    }
    for (const auto& child : object.children()) draw(*child, out, engine, language);
}

// Calls the language operation through a member pointer looked up by code. Both tables must hold
// the same codes, because the check tests `menu` alone and town.at would throw its own, less
// helpful error. A scene with neither component is left as it is.
void chooseLanguage(Scene& scene, const std::string& code) {
    static const std::map<std::string, void (MainMenu::*)()> menu = {
        {"en", &MainMenu::EnglishFucntion}, {"zh", &MainMenu::ChineseFunction},
        {"fr", &MainMenu::FrenchFucntion},  {"es", &MainMenu::SpanishFucntion},
        {"de", &MainMenu::GermanFucntion},  {"ja", &MainMenu::JapensesFucntion}};
    static const std::map<std::string, void (MyGameManager::*)()> town = {
        {"en", &MyGameManager::EnglishFucntion}, {"zh", &MyGameManager::chineseFucntion},
        {"fr", &MyGameManager::frenchFucntion},  {"es", &MyGameManager::spanishFucntion},
        {"de", &MyGameManager::russianFucntion}, {"ja", &MyGameManager::arabicFucntion}};
    if (!menu.count(code)) throw std::runtime_error("no language \"" + code + "\": en, zh, fr, es, de or ja");
    if (auto* m = scene.findObjectOfType<MainMenu>(true)) (m->*menu.at(code))();
    if (auto* g = scene.findObjectOfType<MyGameManager>(true)) (g->*town.at(code))();
}

int run(int argc, char** argv) {
    CLI::App app{"Draws a built scene's UI with real text into a PNG"};
    std::string scenePath, language = "en", out = "text-preview.png";
    std::vector<std::string> show, hide;
    float scale = 1;
    int index = 0;
    app.add_option("--scene", scenePath, "built scene file")->required();
    app.add_option("--index", index, "its build index (0 front end, 1 or 2 the town)");
    app.add_option("--language", language, "en, zh, fr, es, de or ja");
    app.add_option("--show", show, "ids of objects to switch on (their parents too)");
    app.add_option("--hide", hide, "ids of objects to switch off");
    app.add_option("--scale", scale, "the picture's size over 1280 x 720")->check(CLI::Range(0.25, 4.0));
    app.add_option("--out", out, "PNG to write");
    // On bad arguments or --help this macro prints its text and returns the exit code from run.
    CLI11_PARSE(app, argc, argv);

    Engine engine;
    Runtime& runtime = engine.runtime();
    // Has to precede parseSceneFile, which is given this type registry to read the scene with.
    registerGameTypes(runtime.types());
    // Stored before the scene is loaded, so the value is already in place when its first frame
    // runs.
    keys::set(runtime.prefs(), keys::WhichCar, 18);
    TextSystem& system = runtime.service<TextSystem>();
    if (!system.engine()) throw std::runtime_error("no fonts found");
    ParseResult parsed = parseSceneFile(scenePath, runtime.types());
    if (!parsed.document) throw std::runtime_error(parsed.error);
    std::string error;
    if (!runtime.scenes().loadDocument(*parsed.document, index, error)) throw std::runtime_error(error);
    // One frame runs before the language is chosen and objects are switched, so those changes come
    // after whatever the frame sets up. No further frame runs before drawing.
    runtime.runFrames(1);
    Scene& scene = *runtime.activeScene();
    chooseLanguage(scene, language);
    system.setLanguage(language);
    // Hiding comes first, so an object named in both lists ends up shown, and showing a child
    // switches a hidden parent back on. An unknown id is ignored here but stops the run below.
    for (const std::string& id : hide)
        if (SceneObject* o = scene.findById(id)) o->setActive(false);
    for (const std::string& id : show) {
        SceneObject* o = scene.findById(id);
        if (!o) throw std::runtime_error("the scene has no #" + id);
        for (; o; o = o->parent()) o->setActive(true);
    }

    const Vec2 screen = UiScreen::kDefaultSize * scale;
    runtime.service<UiScreen>().setSize(screen);
    // The buffer is sized from the product before truncation, so it is never smaller than the
    // truncated width times height. Every channel starts at 0.12, a dark grey background.
    Picture canvas{static_cast<int>(screen.x), static_cast<int>(screen.y), scale,
                   std::vector<float>(static_cast<std::size_t>(screen.x * screen.y) * 3, 0.12f)};
    for (const auto& root : scene.roots()) draw(*root, canvas, *system.engine(), language);

    std::vector<unsigned char> bytes(canvas.rgb.size());
    // Clamping first keeps the result within a byte; the background's 0.12 becomes 30.6 and rounds
    // to 31.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::lround(std::clamp(canvas.rgb[i], 0.0f, 1.0f) * 255));
    // The last argument is the row length in bytes: three per pixel, with no padding between rows.
    if (!stbi_write_png(out.c_str(), canvas.width, canvas.height, 3, bytes.data(), canvas.width * 3))
        throw std::runtime_error("cannot write " + out);
    std::printf("%s: %d x %d, %zu atlas page(s)\n", out.c_str(), canvas.width, canvas.height,
                system.engine()->atlas().pages().size());
    return 0;
}

}  // namespace
}  // namespace kerbside

// Failures inside run are thrown as exceptions, and here each becomes one line on stderr and exit
// code 1.
int main(int argc, char** argv) {
    try {
        return kerbside::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kerbside_text_preview: %s\n", e.what());
        return 1;
    }
}
