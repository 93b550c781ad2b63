/*
 * Mixes mono clip samples from a bounded list of voices into interleaved stereo blocks. Callers
 * start, change and stop voices by source id; render() passes each voice to mix(), which glides
 * toward the gains from targetGains(), then removes finished voices and applies a master gain and
 * soft limit to the sum. Voices, listener and hold flag are shared under lock_, so a block is
 * mixed from one unchanging set of them. The private helpers that touch voices in a block rely on
 * render() holding that lock.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

namespace {

constexpr float kSqrt2 = 1.41421356f;

// Pitch is the step through the clip in frames, so it must stay positive and finite for a voice to
// advance. NaN needs its own test, since std::clamp would let it through.
float clampPitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 1.0f / 16, 16.0f) : 1.0f;
}

// Above 0.8 the sum bends smoothly toward 1 and never passes it.
float limit(float x) {
    const float a = std::abs(x);
    if (a <= 0.8f) return x;
    // An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952. The slope at 0.8 is 1, so the curve
    // joins the straight part without a corner.
    const float bent = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return std::copysign(bent, x);
}

}  // namespace

Mixer::Mixer() {
    voices_.reserve(kMaxVoices);
}

void Mixer::add(Voice voice) {
    // mix() relies on this: it indexes the samples and takes a remainder by their count, so a
    // voice must have at least one.
    if (!voice.samples || voice.samples->empty()) return;
    voice.control.pitch = clampPitch(voice.control.pitch);
    std::lock_guard guard(lock_);
    voice.started = nextStart_++;
    if (!voice.oneShot)
        std::erase_if(voices_, [&](const Voice& v) { return v.source == voice.source && !v.oneShot; });
    if (voices_.size() == kMaxVoices) {
        // The oldest one-shot gives way; failing that, the oldest voice.
        auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            // One-shots sort first because false is less than true: (false, 7) comes before
            // (false, 9), and both before (true, 2), so the one-shot started at 7 goes.
            return std::pair(!a.oneShot, a.started) < std::pair(!b.oneShot, b.started);
        });
        voices_.erase(oldest);
    }
    voices_.push_back(std::move(voice));
}

void Mixer::play(SourceId source, std::shared_ptr<const Samples> samples, bool loop, float gain,
                 const SourceControl& control) {
    Voice v;
    v.source = source;
    v.samples = std::move(samples);
    v.loop = loop;
    v.gain = gain;
    v.control = control;
    add(std::move(v));
}

void Mixer::playOneShot(SourceId source, std::shared_ptr<const Samples> samples, float gain,
                        const SourceControl& control) {
    Voice v;
    v.source = source;
    v.samples = std::move(samples);
    v.oneShot = true;
    v.gain = gain;
    v.control = control;
    add(std::move(v));
}

void Mixer::stop(SourceId source) {
    std::lock_guard guard(lock_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void Mixer::control(SourceId source, const SourceControl& control) {
    std::lock_guard guard(lock_);
    for (Voice& v : voices_) {
        if (v.source != source) continue;
        // A one-shot keeps the volume it started with; it follows the source's place,
        // mute and pitch.
        const float volume = v.oneShot ? v.control.volume : control.volume;
        v.control = control;
        v.control.volume = volume;
        v.control.pitch = clampPitch(control.pitch);
    }
}

void Mixer::setListener(const ListenerPose& listener) {
    std::lock_guard guard(lock_);
    listener_ = listener;
}

void Mixer::setHeld(bool held) {
    std::lock_guard guard(lock_);
    held_ = held;
}

bool Mixer::held() const {
    std::lock_guard guard(lock_);
    return held_;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard guard(lock_);
    return voices_.size();
}

bool Mixer::sounding(SourceId source) const {
    std::lock_guard guard(lock_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; });
}

void Mixer::targetGains(const Voice& voice, float& left, float& right) const {
    const SourceControl& c = voice.control;
    float gain = c.muted ? 0.0f : std::clamp(c.volume, 0.0f, 1.0f) * std::clamp(voice.gain, 0.0f, 1.0f);
    // std::clamp passes NaN through, so a volume that is not a number becomes silence here.
    if (!std::isfinite(gain)) gain = 0;
    float pan = 0;  // -1 left .. 1 right
    if (c.spatial) {
        const Vec3 offset = c.position - listener_.position;
        const float distance = glm::length(offset);
        // The floors keep `near` above zero and `far` no smaller than `near`, so the divisions
        // below are defined.
        const float near = std::max(c.minDistance, 0.01f);
        const float far = std::max(c.maxDistance, near);
        if (!std::isfinite(distance) || distance >= far) {
            gain = 0;
        } else {
            // With distances 2 and 120, a source at 4 is halved. At 114 the factor is 2/114 times
            // the edge fade 6/12, about 0.009.
            if (distance > near) gain *= near / distance;
            // The last tenth of the range fades out, so nothing stops at the edge.
            const float edge = 0.1f * far;
            if (distance > far - edge && edge > 0) gain *= (far - distance) / edge;
            // Almost on top of the listener there is no usable direction, so the pan stays in the
            // middle.
            if (distance > 1e-3f) {
                const float r = glm::dot(offset / distance, listener_.right);
                pan = std::isfinite(r) ? std::clamp(r, -1.0f, 1.0f) : 0.0f;
            }
        }
    }
    // Equal power across the field, with the middle at full level.
    const float angle = (pan + 1) * 0.25f * 3.14159265f;
    // Pan 0 gives both sides 1. Pan 0.5 gives about 0.54 left and 1 right: panning turns the far
    // side down, and the cap keeps the near side from rising above `gain`.
    left = gain * std::min(1.0f, kSqrt2 * std::cos(angle));
    right = gain * std::min(1.0f, kSqrt2 * std::sin(angle));
}

bool Mixer::mix(Voice& v, float* out, std::size_t frames) {
    float left, right;
    targetGains(v, left, right);
    // A new voice starts at its target gains; gliding up from zero would soften the start of the
    // clip.
    if (v.fresh) {
        v.left = left;
        v.right = right;
        v.fresh = false;
    }
    const Samples& s = *v.samples;
    const double length = static_cast<double>(s.size());
    const double step = v.control.pitch;
    const bool filtered = v.control.lowPassHz > 0 && std::isfinite(v.control.lowPassHz);
    const float a =
        filtered ? static_cast<float>(
                       1.0 - std::exp(-6.283185307 * std::min(v.control.lowPassHz, 20000.0f) / kSampleRate))
                 : 1.0f;
    // Gain change per frame; render() has already returned for zero frames, so the division is
    // defined.
    const float dl = (left - v.left) / static_cast<float>(frames);
    const float dr = (right - v.right) / static_cast<float>(frames);
    float gl = v.left, gr = v.right;
    for (std::size_t i = 0; i < frames; ++i) {
        if (v.position >= length) {
            if (!v.loop) return false;
            // fmod keeps the fraction and copes with a step longer than the clip: position 16 in a
            // clip of 3 frames becomes 1.
            v.position = std::fmod(v.position, length);
        }
        const auto at = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(at));
        // Past the last sample a loop blends into its first, while other clips repeat the last
        // one, so the index stays in range.
        const std::size_t next = at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at);
        float x = s[at] + (s[next] - s[at]) * frac;
        // The filter state lives in the voice, so the low-pass carries on smoothly from one block
        // to the next.
        if (filtered) x = v.filter += a * (x - v.filter);
        gl += dl;
        gr += dr;
        out[2 * i] += x * gl;
        out[2 * i + 1] += x * gr;
        v.position += step;
    }
    // Storing the targets themselves drops the rounding that builds up in gl and gr.
    v.left = left;
    v.right = right;
    return v.loop || v.position < length;
}

void Mixer::render(float* out, std::size_t frames) {
    // The buffer is cleared before the early returns, because mix() adds to it and a held mixer
    // must still output silence.
    std::fill(out, out + frames * kChannels, 0.0f);
    if (frames == 0) return;
    rendered_.fetch_add(frames, std::memory_order_relaxed);
    std::lock_guard guard(lock_);
    if (held_) return;
    for (Voice& v : voices_) v.finished = !mix(v, out, frames);
    std::erase_if(voices_, [](const Voice& v) { return v.finished; });
    // The master gain: down at once, for the whole block, to keep its peak at kCeiling
    // (the jump hides under the loud start that made it), back up slowly (10 dB a
    // second) gliding across the block; the soft limit is the last guard.
    float blockPeak = 0;
    for (std::size_t i = 0; i < frames * kChannels; ++i) blockPeak = std::max(blockPeak, std::abs(out[i]));
    // A peak of 1.78 asks for 0.89 / 1.78 = 0.5. Recovering from 0.5 to 1 is about 6 dB, so it
    // takes about 0.6 seconds.
    const float wanted = blockPeak > kCeiling ? kCeiling / blockPeak : 1.0f;
    const float recovered =
        std::min(1.0f, masterGain_ * std::pow(10.0f, 0.5f * static_cast<float>(frames) / kSampleRate));
    const float target = std::isfinite(wanted) ? std::min(wanted, recovered) : masterGain_;
    // On the way down this makes `step` zero, so the whole block gets the lower gain. On the way
    // up the gain stays put here and reaches `target` on the last frame.
    if (target < masterGain_) masterGain_ = target;
    const float step = (target - masterGain_) / static_cast<float>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float g = masterGain_ + step * static_cast<float>(i + 1);
        out[2 * i] = limit(out[2 * i] * g);
        out[2 * i + 1] = limit(out[2 * i + 1] * g);
    }
    masterGain_ = target;
}

}  // namespace kerbside
