/*
 * Plays an advert as a small state machine on a component in the active scene. open fills in the
 * fields, builds the widgets and raises opened; update then counts remaining_ down and, at zero,
 * grants the reward of a rewarded video and shows the close button. The buttons lead to finish,
 * which raises closed and destroys the object, while onDestroy covers a scene that goes away
 * first. ended_ is shared by both endings so that closed is raised once. The unit is held weakly,
 * so the advert plays on without events if its owner lets it go.
 */
#include "ads/network/house_advert.h"

#include <cmath>

#include "ads/network/ad_unit.h"
#include "ads/network/ui_build.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace kerbside {

// build and buildQuestion give their buttons these same names as text, so an operation renamed
// here must be renamed there too.
void HouseAdvert::reflect(TypeBuilder<HouseAdvert>& t) {
    t.op("CloseButton", &HouseAdvert::CloseButton);
    t.op("QuestionClose", &HouseAdvert::QuestionClose);
    t.op("KeepWatching", &HouseAdvert::KeepWatching);
}

bool HouseAdvert::open(Runtime& runtime, const std::shared_ptr<AdUnit>& unit, const ShowPlan& plan,
                       const ShowOptions& options) {
    Scene* scene = runtime.activeScene();
    // Nothing has been created or raised yet at this point; runShow turns the false into a
    // failed-to-show event.
    if (!scene || !scene->running()) return false;
    SceneObject& root = scene->createObject("HouseAdvert(" + unit->networkName() + ")");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    // Over every window, and nothing under it takes input. Its backdrop covers the whole
    // screen; the creative and the close button keep out of a notch.
    canvas.sortingOrder = adui::kAdvertSortingOrder;
    canvas.blocksInput = true;
    auto& advert = root.addComponent<HouseAdvert>();
    advert.unit_ = unit;
    advert.rewarded_ = unit->format() == AdFormat::Rewarded;
    // Only a rewarded video can have the question: for an interstitial, closeEarly is ignored even
    // when the options carry one.
    advert.hasQuestion_ = advert.rewarded_ && options.closeEarly.has_value();
    // A plan's duration of 0 or less falls back to the format's own time, so a rewarded video with
    // duration 0 runs 15 seconds and one with duration 3 runs 3.
    advert.remaining_ = plan.duration > 0  ? plan.duration
                        : advert.rewarded_ ? kRewardedSeconds
                                           : kInterstitialSeconds;
    advert.rewardType_ = plan.rewardType;
    advert.rewardAmount_ = plan.rewardAmount;
    // The fields above must be set first: build reads rewarded_ for the wording and the close
    // button, and remaining_ for the first countdown text.
    advert.build(unit->networkName(), advert.hasQuestion_ ? &*options.closeEarly : nullptr);
    unit->emitOpened();
    return true;
}

void HouseAdvert::build(const std::string& network, const CloseEarlyQuestion* question) {
    SceneObject& root = gameObject();
    constexpr Color kInk{0.12f, 0.14f, 0.2f, 1};
    adui::panel(root, "Backdrop", {0, 0}, {1, 1}, Color{0.05f, 0.12f, 0.2f, 1});
    // The house creative: a card with the school's wheel and its offer.
    adui::panel(root, "Card", {0.1f, 0.2f}, {0.9f, 0.84f}, Color{0.98f, 0.96f, 0.9f, 1}, "ui/window");
    adui::panel(root, "Picture", {0.14f, 0.3f}, {0.36f, 0.7f}, Color{0.95f, 0.55f, 0.2f, 1}, "ui/steering");
    adui::label(root, "Title", {0.4f, 0.64f}, {0.86f, 0.8f}, network + " presents", 40).color = kInk;
    adui::label(root, "Creative", {0.4f, 0.3f}, {0.86f, 0.62f},
                rewarded_ ? "Kerbside Driving School\nWatch to the end to earn your reward"
                          : "Kerbside Driving School\nBook your next lesson today",
                48)
        .color = kInk;
    adui::panel(root, "CountdownBack", {0.36f, 0.05f}, {0.64f, 0.15f}, Color{0, 0, 0, 0.45f}, "ui/bar");
    countdown_ = handleOf(adui::label(root, "Countdown", {0.36f, 0.05f}, {0.64f, 0.15f}, "", 32));
    closeButton_ = adui::button(root, "CloseButton", {0.925f, 0.865f}, {0.98f, 0.965f}, "X", root, kTypeName,
                                "CloseButton")
                       .gameObject()
                       .handle();
    // An interstitial hides its close button until update reaches zero; a rewarded video can be
    // closed from the start.
    closeButton_->setActive(rewarded_);
    if (question) buildQuestion(*question);
    refreshCountdown();
}

void HouseAdvert::buildQuestion(const CloseEarlyQuestion& question) {
    SceneObject& root = gameObject();
    constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
    // The question dims the video behind it; its card fills the middle of the screen.
    SceneObject& box = adui::panel(root, "Question", {0, 0}, {1, 1}, Color{0, 0, 0, 0.55f});
    // Maps a point on the card, 0 to 1 each way, to the screen, where the card spans 0.2 to 0.8
    // across and 0.25 to 0.75 up. The corner {0.05, 0.06} becomes {0.23, 0.28}.
    auto onCard = [](Vec2 p) { return Vec2{0.2f + 0.6f * p.x, 0.25f + 0.5f * p.y}; };
    adui::panel(box, "Card", onCard({0, 0}), onCard({1, 1}), Color{1, 1, 1, 1}, "ui/window");
    adui::label(box, "Title", onCard({0.05f, 0.75f}), onCard({0.95f, 0.95f}), question.title, 36).color =
        kInk;
    adui::label(box, "Body", onCard({0.05f, 0.35f}), onCard({0.95f, 0.75f}), question.body, 28).color = kInk;
    adui::button(box, "QuestionClose", onCard({0.05f, 0.06f}), onCard({0.45f, 0.28f}), question.closeLabel,
                 root, kTypeName, "QuestionClose", Color{0.85f, 0.85f, 0.85f, 1});
    adui::button(box, "KeepWatching", onCard({0.55f, 0.06f}), onCard({0.95f, 0.28f}),
                 question.keepWatchingLabel, root, kTypeName, "KeepWatching", Color{0.35f, 0.8f, 0.45f, 1});
    // Built hidden, because update takes an active question as the signal to stop the countdown.
    box.setActive(false);
    question_ = box.handle();
}

void HouseAdvert::refreshCountdown() {
    Text* text = countdown_.get();
    if (!text) return;
    // Rounds up so that 0 is not displayed while time is left: 4.2 seconds reads as 5, and 0.1 as
    // 1.
    const int seconds = static_cast<int>(std::ceil(std::max(remaining_, 0.0)));
    if (rewarded_)
        text->text = earned_ ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
    else
        text->text = remaining_ > 0 ? "Close in " + std::to_string(seconds) : "";
}

void HouseAdvert::update() {
    // After the frame that reaches zero, remaining_ stays 0 and this test returns early, so the
    // reward cannot be raised twice.
    if (ended_ || remaining_ <= 0) return;
    if (question_ && question_->activeSelf()) return;  // the video waits for the answer
    remaining_ -= runtime().time().unscaledDeltaTime();
    if (remaining_ <= 0) {
        remaining_ = 0;
        if (rewarded_) {
            earned_ = true;
            if (auto unit = unit_.lock()) unit->emitRewarded(rewardType_, rewardAmount_);
        }
        if (SceneObject* close = closeButton_.get()) close->setActive(true);
    }
    refreshCountdown();
}

void HouseAdvert::CloseButton() {
    if (ended_) return;
    // Without a question, or once the reward is earned, the button ends the advert at once.
    // Otherwise it only opens the question, and the advert ends if the player confirms.
    if (rewarded_ && !earned_ && hasQuestion_) {
        if (SceneObject* q = question_.get()) q->setActive(true);
        return;
    }
    finish();
}

void HouseAdvert::QuestionClose() {
    finish();
}

void HouseAdvert::KeepWatching() {
    // Hiding the question is enough to resume, since update checks it each frame and remaining_
    // was left untouched meanwhile.
    if (SceneObject* q = question_.get()) q->setActive(false);
}

void HouseAdvert::finish() {
    if (ended_) return;
    // Set before anything is raised or destroyed, so that a second press, or onDestroy following
    // the destroy below, does not raise closed again.
    ended_ = true;
    if (auto unit = unit_.lock()) unit->emitClosed();
    runtime().destroy(gameObject());
}

void HouseAdvert::onDestroy() {
    // After finish the closed event has already gone out; only an advert removed some other way
    // raises it here, with no reward if its time had not run out.
    if (ended_) return;
    ended_ = true;
    if (auto unit = unit_.lock()) unit->emitClosed();
}

}  // namespace kerbside
