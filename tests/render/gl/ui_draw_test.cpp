// The interface as the renderer draws it, on a real GL context: sprites sliced so that a
// stretched button keeps its corners, fills cutting and sweeping, and what is drawn on
// top at a point being what a tap there hits, on the town's pause window at a desktop's,
// a phone's and a tablet's aspect.

#include <SDL.h>

#include <cstdlib>

#include "app/window/gl_window.h"
#include "engine/render/art/ui_sprites.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/gl/sprite_atlas.h"
#include "engine/text/text_system.h"
#include "engine/ui/ui.h"
#include "support/fake_ads.h"
#include "support/headless.h"
#include "support/small_art.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

using Pixel = std::array<int, 4>;

// A GL context and a renderer drawing pictures of `width` x `height`.
struct Picture {
    GlWindow window;
    std::unique_ptr<Renderer> renderer;
    SmallArt art;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;

    ::testing::AssertionResult open(Runtime& runtime, int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        width = w;
        height = h;
        std::string why;
        if (!window.open({w, h, false, true, false}, why)) return ::testing::AssertionFailure() << why;
        renderer = std::make_unique<Renderer>(runtime.log(), art, window.es());
        if (!renderer->drawOffscreen(w, h)) return ::testing::AssertionFailure() << "no offscreen picture";
        runtime.service<UiScreen>().setSize({static_cast<float>(w), static_cast<float>(h)});
        return ::testing::AssertionSuccess();
    }
    void draw(Runtime& runtime) {
        renderer->renderFrame(runtime, width, height, nullptr);
        pixels = renderer->readPixels(width, height);
    }
    // (x, y) from the bottom-left, as the interface counts.
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

bool red(const Pixel& p) {
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

class UiDrawTest : public HeadlessTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(picture.open(runtime, 320, 200));
        canvasObject.addComponent<Canvas>().referenceResolution = {320, 200};
    }
    void TearDown() override { picture.renderer.reset(); }
    // A red image at a rect of the 320 x 200 canvas.
    Image& image(const std::string& sprite, const Rect& at) {
        SceneObject& o = scene.createObject("Image", &canvasObject);
        auto& rt = o.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = at.min();
        rt.sizeDelta = at.size();
        auto& img = o.addComponent<Image>();
        img.sprite = sprite;
        img.color = {1, 0, 0, 1};
        return img;
    }

    SceneObject& canvasObject = scene.createObject("Canvas");
    Picture picture;
};

TEST_F(UiDrawTest, AStretchedButtonKeepsItsCornersAtTheirSize) {
    image("ui/button", {10, 50, 300, 60});
    picture.draw(runtime);
    EXPECT_FALSE(red(picture.at(10, 109))) << "the top-left corner is rounded off";
    EXPECT_TRUE(red(picture.at(11, 80))) << "the left edge's middle is face";
    // Stretched whole, the 16-pixel corner of the 64-pixel sprite would reach 75 pixels in.
    EXPECT_TRUE(red(picture.at(30, 106))) << "the corner keeps its own 16 pixels";
    EXPECT_TRUE(red(picture.at(290, 106)));
}

TEST_F(UiDrawTest, FillsCutAcrossOrSweepRound) {
    Image& bar = image("", {0, 0, 100, 20});
    bar.setFillAmount(0.3f);
    Image& up = image("", {0, 40, 20, 100});
    up.fillMethod = ImageFillMethod::Vertical;
    up.fillOrigin = 1;
    up.setFillAmount(0.25f);
    Image& dial = image("", {200, 40, 100, 100});
    dial.fillMethod = ImageFillMethod::Radial360;
    dial.setFillAmount(0.25f);
    picture.draw(runtime);
    EXPECT_TRUE(red(picture.at(25, 10)));
    EXPECT_FALSE(red(picture.at(35, 10))) << "a horizontal fill of 0.3 ends at 30";
    EXPECT_TRUE(red(picture.at(10, 135))) << "filled from the top";
    EXPECT_FALSE(red(picture.at(10, 45)));
    EXPECT_TRUE(red(picture.at(280, 120))) << "a quarter sweep from the top, clockwise: the top-right";
    EXPECT_FALSE(red(picture.at(220, 120)));
    EXPECT_FALSE(red(picture.at(280, 60)));
}

TEST_F(UiDrawTest, ASpriteTheGameDoesNotPaintIsDrawnAsThePanelAndLoggedOnce) {
    image("intro/no-such-picture", {10, 10, 100, 100});
    picture.draw(runtime);
    picture.draw(runtime);
    EXPECT_TRUE(red(picture.at(60, 60)));
    int lines = 0;
    for (const auto& e : runtime.log().captured())
        if (e.text.find("no drawing for sprite \"intro/no-such-picture\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(UiDrawTest, AnInputFieldShowsWhatWasTypedAndACaretWhileEdited) {
    if (!runtime.service<TextSystem>().engine()) GTEST_SKIP() << "no fonts on this machine";
    Image& field = image("ui/field", {10, 50, 300, 60});
    field.color = {1, 1, 1, 1};
    auto& input = field.gameObject().addComponent<InputField>();
    auto darkIn = [&](int x0, int x1) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 60; y < 100; ++y) dark += picture.at(x, y)[0] < 90;
        return dark;
    };
    picture.draw(runtime);
    EXPECT_EQ(darkIn(30, 300), 0) << "an empty field, not edited";
    input.setText("MMMM");
    picture.draw(runtime);
    EXPECT_GT(darkIn(20, 120), 200) << "the typed text from the left";
    const int typed = darkIn(20, 300);
    runtime.service<EventSystem>().setSelectedGameObject(&field.gameObject());
    picture.draw(runtime);
    EXPECT_EQ(darkIn(20, 300), typed) << "selected by the keys, not yet edited: no caret";
    runtime.service<TextEntry>().begin(input);
    picture.draw(runtime);
    EXPECT_GT(darkIn(20, 300), typed) << "the caret after it";
}

// Layers cut, dropped and regrouped into draws still show what drawing them one over the
// other in order shows: a dimmer over the view, an opaque button, a see-through panel
// over both.
TEST_F(UiDrawTest, LayersShowAsDrawnInOrderWhateverDrawTheyGoTo) {
    image("", {0, 0, 320, 200}).color = {0, 0, 1, 1};
    image("", {0, 0, 320, 200}).color = {0, 0, 0, 0.8f};
    image("ui/button", {100, 50, 100, 100}).color = {1, 0, 0, 1};
    image("", {150, 75, 100, 50}).color = {0, 1, 0, 0.5f};
    picture.draw(runtime);
    const auto near = [](const Pixel& p, Pixel want) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - want[c]) > 1) return false;
        return true;
    };
    EXPECT_TRUE(near(picture.at(50, 20), {0, 0, 51, 255})) << "the view dimmed";
    EXPECT_TRUE(near(picture.at(120, 100), {255, 0, 0, 255})) << "the button's face over the dimmer";
    EXPECT_TRUE(near(picture.at(170, 100), {128, 128, 0, 255})) << "the panel over the button";
    EXPECT_TRUE(near(picture.at(230, 100), {0, 128, 26, 255})) << "the panel over the dimmed view";
    EXPECT_GE(picture.renderer->ui().batches().size(), 4u) << "each layer overlaps the one before";
}

TEST(SpriteAtlas, HoldsEverySpriteWhereItsEntrySays) {
    const art::UiSpriteSet sprites;
    const SpriteAtlas atlas(sprites);
    for (const art::UiSprite& sprite : sprites.all()) {
        bool known = false;
        const SpriteAtlas::Entry& e = atlas.entry(sprite.name, known);
        EXPECT_TRUE(known) << sprite.name;
        // The sprite's middle pixel is the atlas's pixel at the middle of its uv rect.
        const int sx = sprite.image.width / 2, sy = sprite.image.height / 2;
        const int ax = static_cast<int>(e.uv.x) + sx, ay = static_cast<int>(e.uv.y) + sy;
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(atlas.pixels()[(static_cast<std::size_t>(ay) * atlas.width() + ax) * 4 + c],
                      sprite.image.rgba[(static_cast<std::size_t>(sy) * sprite.image.width + sx) * 4 + c])
                << sprite.name;
        EXPECT_LE(e.border.left + e.border.right, e.pixels.x) << sprite.name;
    }
    bool known = true;
    atlas.entry("mode/unknown", known);
    EXPECT_FALSE(known);
}

// What is drawn on top at each widget's middle is what a tap there hits.
class DrawAndTapAgree : public TownSceneTest, public ::testing::WithParamInterface<std::array<int, 2>> {
  protected:
    void TearDown() override { picture.renderer.reset(); }
    Picture picture;
    std::shared_ptr<FakeAds> ads = FakeAds::install(runtime);
};

TEST_P(DrawAndTapAgree, OnThePauseWindow) {
    const auto [w, h] = GetParam();
    ASSERT_TRUE(picture.open(runtime, w, h));
    load(kBuilds[0], 1);
    simulate(1);
    SceneObject* pause = runtime.activeScene()->find("PauseButton");
    ASSERT_TRUE(pause && pause->getComponent<Button>()->press());
    ads->closeInters();
    frames(2);
    picture.draw(runtime);

    const auto& drawn = picture.renderer->ui().drawnImages();
    ASSERT_GT(drawn.size(), 30u);
    int checked = 0;
    for (const auto& d : drawn) {
        const Graphic* g = d.object->getComponent<Image>();
        if (!g || !g->receivesPointer()) continue;
        const Vec2 middle{d.rect.x + d.rect.width / 2, d.rect.y + d.rect.height / 2};
        // The last image drawn over that point that takes taps.
        const SceneObject* top = nullptr;
        for (const auto& other : drawn) {
            const Graphic* og = other.object->getComponent<Image>();
            if (og && og->receivesPointer() && other.rect.contains(middle)) top = other.object;
        }
        // The tap may land on a label drawn inside the top image: that is still the image's.
        const SceneObject* hit = hitTest(runtime, middle);
        while (hit && hit != top && !hit->getComponent<Image>()) hit = hit->parent();
        EXPECT_EQ(hit, top) << d.object->path() << " at " << w << " x " << h << ": the tap hit "
                            << (hit ? hit->path() : "nothing");
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Aspects, DrawAndTapAgree,
                         ::testing::Values(std::array<int, 2>{1280, 720}, std::array<int, 2>{2400, 1080},
                                           std::array<int, 2>{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param[0]) + "x" + std::to_string(info.param[1]);
                         });

}  // namespace
}  // namespace kerbside::testing
