/*
 * Writes a drive recording to a binary file, parses one back, and picks out the frames around a
 * moment. Writer and Reader move single values in a fixed byte order with no field tags, so
 * writeRecording() and parseRecording() must go through the same fields in the same order and
 * widths; a change to the layout touches both, the byte sizes below and the version. While
 * parsing, any problem is thrown as an exception, which parseRecording() turns into an error text
 * and an empty result.
 */
#include "sheet/drive_recording.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include "engine/core/bit_cast.h"

namespace kerbside {

namespace {

// The closing zero is part of the mark, so it is written and compared by size and not as a C
// string.
constexpr char kMagic[8] = {'K', 'E', 'R', 'B', 'R', 'E', 'C', '\0'};

// Little-endian on every machine: the file is the same bytes wherever it was written.
class Writer {
  public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const char*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    // Copies the value's bits into an unsigned type of the same size, floats included, and emits
    // the lowest byte first: the 16-bit 0x0102 goes out as 02, then 01. The width follows from T,
    // which is why callers cast counts and enums explicitly.
    template <class T>
    void put(T value) {
        using U = std::conditional_t<
            sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        U raw = bitCast<U>(value);
        for (std::size_t i = 0; i < sizeof(U); ++i)
            out_.push_back(static_cast<char>((raw >> (8 * i)) & 0xff));
    }
    const std::vector<char>& data() const { return out_; }

  private:
    std::vector<char> out_;
};

// Walks over bytes it does not own, so the data must outlive it. at_ moves only after need() has
// agreed and so never passes the end; the subtractions in need() and left() rely on that.
class Reader {
  public:
    explicit Reader(std::span<const char> in) : in_(in) {}
    template <class T>
    T get(const char* what) {
        using U = std::conditional_t<
            sizeof(T) == 1, std::uint8_t,
            std::conditional_t<sizeof(T) == 2, std::uint16_t,
                               std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        need(sizeof(U), what);
        U raw = 0;
        // Each byte goes through unsigned char first; a negative char would otherwise spread its
        // sign over the higher bytes.
        for (std::size_t i = 0; i < sizeof(U); ++i)
            raw |= static_cast<U>(static_cast<U>(static_cast<unsigned char>(in_[at_ + i])) << (8 * i));
        at_ += sizeof(U);
        return bitCast<T>(raw);
    }
    std::string text(std::size_t n, const char* what) {
        need(n, what);
        std::string s(in_.data() + at_, n);
        at_ += n;
        return s;
    }
    // Compares with what is left instead of adding n to at_, a sum that could wrap for a huge n.
    void need(std::size_t n, const char* what) const {
        if (in_.size() - at_ < n) fail(std::string("cut short in ") + what);
    }
    // The offset is where the failed read began or, for a bad value, just after it.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(why + " at byte " + std::to_string(at_));
    }
    std::size_t left() const { return in_.size() - at_; }
    std::size_t at() const { return at_; }

  private:
    std::span<const char> in_;
    std::size_t at_ = 0;
};

// An actor number and seven floats, 30 bytes.
constexpr std::size_t kPoseBytes = 2 + 7 * 4;
// An actor number, the lamp byte and the timer, 7 bytes.
constexpr std::size_t kLightBytes = 2 + 1 + 4;
// Time, frame number, four floats, gear, flags and the two counts: 34 bytes. These sizes must
// match what writeRecording() puts, as the parser's checks rest on them.
constexpr std::size_t kFrameBytes = 8 + 4 + 4 * 4 + 1 + 1 + 2 + 2;  // without its poses and lights

}  // namespace

// Encodes everything in memory before the file is opened. Returns false and fills error on
// failure; on success error is left untouched.
bool writeRecording(const DriveRecording& recording, const std::filesystem::path& file, std::string& error) {
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.put(DriveRecording::kVersion);
    w.put(recording.frameSeconds);
    w.put(static_cast<std::uint32_t>(recording.actors.size()));
    for (const RecordedActor& a : recording.actors) {
        // The length field has 16 bits, so a longer name is cut at 65535 bytes; length and bytes
        // use the same n to stay in step.
        const std::size_t n = std::min<std::size_t>(a.name.size(), std::numeric_limits<std::uint16_t>::max());
        w.put(static_cast<std::uint8_t>(a.kind));
        w.put(static_cast<std::uint16_t>(n));
        w.bytes(a.name.data(), n);
    }
    w.put(static_cast<std::uint32_t>(recording.frames.size()));
    for (const RecordedFrame& f : recording.frames) {
        w.put(f.time);
        w.put(f.frame);
        w.put(f.inputs.throttle);
        w.put(f.inputs.brake);
        w.put(f.inputs.steer);
        w.put(f.inputs.kmh);
        w.put(f.inputs.gear);
        w.put(f.inputs.flags);
        // A frame holds at most 65 535 of each: the counts are 16 bits.
        const std::size_t poses =
            std::min<std::size_t>(f.poses.size(), std::numeric_limits<std::uint16_t>::max());
        w.put(static_cast<std::uint16_t>(poses));
        for (std::size_t i = 0; i < poses; ++i) {
            const RecordedPose& p = f.poses[i];
            w.put(p.actor);
            for (const float v : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                  p.rotation.z, p.rotation.w})
                w.put(v);
        }
        const std::size_t lights =
            std::min<std::size_t>(f.lights.size(), std::numeric_limits<std::uint16_t>::max());
        w.put(static_cast<std::uint16_t>(lights));
        for (std::size_t i = 0; i < lights; ++i) {
            w.put(f.lights[i].actor);
            w.put(f.lights[i].lamps);
            w.put(f.lights[i].timer);
        }
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(w.data().data(), static_cast<std::streamsize>(w.data().size()));
    // Closed before the test, because buffered bytes may reach the disk only here and a failure
    // then shows in the stream's state.
    if (out) out.close();
    if (!out) {
        error = "cannot write the drive recording " + file.string();
        return false;
    }
    return true;
}

std::optional<DriveRecording> readRecording(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the drive recording " + file.string();
        return std::nullopt;
    }
    const std::vector<char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<DriveRecording> rec = parseRecording(data, error);
    // The parser knows nothing of the file, so its path is put in front of the message here.
    if (!rec) error = file.string() + ": " + error;
    return rec;
}

// Gives either a whole recording or none: a failure halfway drops the frames already read.
std::optional<DriveRecording> parseRecording(std::span<const char> data, std::string& error) {
    Reader r(data);
    try {
        if (r.text(sizeof kMagic, "the file's mark") != std::string(kMagic, sizeof kMagic))
            throw std::runtime_error("not a drive recording (its first bytes are not KERBREC)");
        const auto version = r.get<std::uint32_t>("the version");
        if (version != DriveRecording::kVersion)
            throw std::runtime_error("version " + std::to_string(version) + " (this game reads version " +
                                     std::to_string(DriveRecording::kVersion) + ")");
        DriveRecording rec;
        rec.frameSeconds = r.get<double>("the frame time");
        const auto actors = r.get<std::uint32_t>("the actor count");
        // An actor takes at least 3 bytes, one for its kind and two for the name's length, so 9
        // bytes left can hold no more than 3. A damaged count is refused before the loop.
        if (actors > r.left() / 3)
            r.fail("an actor count of " + std::to_string(actors) + " the file cannot hold");
        for (std::uint32_t i = 0; i < actors; ++i) {
            const auto kind = r.get<std::uint8_t>("an actor");
            // Tested before the cast, and relies on Junction being the last kind; a kind added
            // after it would be refused here.
            if (kind > static_cast<std::uint8_t>(ActorKind::Junction))
                r.fail("actor " + std::to_string(i) + " of no known kind");
            const auto n = r.get<std::uint16_t>("an actor's name");
            rec.actors.push_back({static_cast<ActorKind>(kind), r.text(n, "an actor's name")});
        }
        const auto frames = r.get<std::uint32_t>("the frame count");
        // Dividing avoids the overflow a product could have: 340 bytes left allow at most 10
        // frames. It also bounds the reserve below by the file's real size.
        if (frames > r.left() / kFrameBytes)
            r.fail("a frame count of " + std::to_string(frames) + " the file cannot hold");
        rec.frames.reserve(frames);
        // Refuses a number outside the actor list, so users of a parsed recording can index actors
        // with it directly.
        auto actorIndex = [&](const char* what) {
            const auto a = r.get<std::uint16_t>(what);
            if (a >= rec.actors.size())
                r.fail(std::string(what) + " names actor " + std::to_string(a) + " of " +
                       std::to_string(rec.actors.size()));
            return a;
        };
        for (std::uint32_t i = 0; i < frames; ++i) {
            RecordedFrame& f = rec.frames.emplace_back();
            f.time = r.get<double>("a frame");
            f.frame = r.get<std::uint32_t>("a frame");
            f.inputs.throttle = r.get<float>("a frame's inputs");
            f.inputs.brake = r.get<float>("a frame's inputs");
            f.inputs.steer = r.get<float>("a frame's inputs");
            f.inputs.kmh = r.get<float>("a frame's inputs");
            f.inputs.gear = r.get<std::int8_t>("a frame's inputs");
            f.inputs.flags = r.get<std::uint8_t>("a frame's inputs");
            const auto poses = r.get<std::uint16_t>("a frame's pose count");
            // Checked before the resize, so a false count fails without allocating.
            r.need(poses * kPoseBytes, "a frame's poses");
            f.poses.resize(poses);
            for (RecordedPose& p : f.poses) {
                p.actor = actorIndex("a pose");
                float v[7];
                for (float& x : v) x = r.get<float>("a pose");
                p.position = {v[0], v[1], v[2]};
                // The file stores the rotation as x, y, z, w, but w goes first into the
                // constructor, hence v[6] in front.
                p.rotation = Quat(v[6], v[3], v[4], v[5]);
            }
            const auto lights = r.get<std::uint16_t>("a frame's light count");
            r.need(lights * kLightBytes, "a frame's lights");
            f.lights.resize(lights);
            for (RecordedLight& l : f.lights) {
                l.actor = actorIndex("a light");
                l.lamps = r.get<std::uint8_t>("a light");
                l.timer = r.get<float>("a light");
            }
        }
        // Leftover bytes mean that the counts and the content disagree, so the file is refused.
        if (r.left() != 0) r.fail(std::to_string(r.left()) + " bytes after the last frame");
        return rec;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// Both ends are included: for frames at 1, 2, 3, 4 and 5 s, a time of 3 with 1 before and 1 after
// gives those at 2, 3 and 4. The binary searches need frames in rising time order. The span points
// into the recording, which must outlive it unchanged.
std::span<const RecordedFrame> framesAround(const DriveRecording& recording, double time, double before,
                                            double after) {
    const auto& frames = recording.frames;
    const auto first = std::lower_bound(frames.begin(), frames.end(), time - before,
                                        [](const RecordedFrame& f, double t) { return f.time < t; });
    // Searching from first on keeps last from falling before it, so the length below cannot go
    // negative.
    const auto last = std::upper_bound(first, frames.end(), time + after,
                                       [](double t, const RecordedFrame& f) { return t < f.time; });
    return {frames.data() + (first - frames.begin()), static_cast<std::size_t>(last - first)};
}

}  // namespace kerbside
