/*
 * Turns a run into bytes and back, and feeds those bytes to a file while the game plays.
 * RunFileWriter passes its calls to a RunEncoder, which gathers records in memory until flush()
 * moves them to disk: after the header, with each digest and at the end. decodeRun() goes the
 * other way through a Reader that remembers the first problem it meets and yields zeros or empty
 * texts afterwards. Sticks, gamepads and screen size are stored when they change, so encoder and
 * decoder each carry a standing copy and must update it in step. Open the writer first, then feed
 * it frames in increasing order, then finish it.
 */
#include "platform/replay/RunFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace iron {

namespace {

constexpr std::string_view kMagic = "IRONRUN\n";
constexpr int kMaxFrame = 100'000'000;
// Room kept under a size cap for the last digest and the end record.
constexpr std::uint64_t kEndReserve = 64 * 1024;
// Limits that no real recording comes near; a file past them is damaged, not large.
constexpr std::uint64_t kMaxText = kMaxStoredText;
constexpr std::uint64_t kMaxTouches = 64;
constexpr int kMaxTouchId = 1 << 16;
// What the decoded recording may hold in memory for each byte of the file read so far (plus a
// start-up allowance): a record cannot claim more than its bytes can back. Real recordings hold
// under three; a finger dragged every frame, the densest input there is, under seven.
constexpr std::uint64_t kMemoryPerByte = 16;
constexpr std::uint64_t kMemoryAllowance = 1 << 20;
constexpr std::uint64_t kShortText = 15;

// These values are stored in files, so changing one changes how existing recordings read.
// kAllFields is the sum of the nine bits, 1 + 2 + 4 up to 256, and decodeRun() refuses a mask
// above it, so a new bit has to raise it too.
enum Mask : unsigned {
    kKeysDown = 1,
    kKeysUp = 2,
    kButtonsDown = 4,
    kButtonsUp = 8,
    kTouches = 16,
    kSticks = 32,
    kGamepads = 64,
    kScreen = 128,
    kFocusLost = 256,
    kAllFields = 511,
};

// Sends seven bits at a time, lowest first, with the high bit set while more follow. 300 becomes
// 0xAC 0x02: the low seven bits are 0x2C, marked with 0x80, and 300 >> 7 leaves 2. Zero still
// takes one byte.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. The right shift by 63 gives all ones for a negative value, which flips the
// doubled bits.
void putSigned(std::string& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// The cut comes before the length is written, so the length always matches the bytes that follow.
void putText(std::string& out, std::string_view text) {
    text = text.substr(0, kMaxText);
    putVarint(out, text.size());
    out.append(text);
}

// Shifting the bits out one byte at a time fixes the order in the file whatever the machine's own
// byte order is; Reader::finite() puts them together the same way.
void putFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);  // the browser build's library has no std::bit_cast
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

void putVec(std::string& out, glm::vec2 v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
}

// Reads the layout back; every read checks what is left, so a cut or damaged file stops cleanly.
class Reader {
public:
    // Reads `bytes` from `start`; offsets in messages count from the file's first byte.
    Reader(std::string_view bytes, std::size_t start) : bytes_(bytes), at_(start) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t offset() const { return at_; }
    // Set once a read ran past the end.
    bool cut() const { return cut_; }
    // Why the bytes are damaged ("" when they are not).
    const std::string& damage() const { return damage_; }
    // At most one of cut_ and damage_ is ever set, because each is set only while ok() holds. The
    // first problem is therefore the one reported.
    bool ok() const { return !cut_ && damage_.empty(); }

    void fail(const std::string& why) {
        if (ok()) damage_ = "damaged at byte " + std::to_string(at_) + " (" + why + ")";
    }

    // Counts `bytes` of memory the decoded recording takes; damaged once that is more than the
    // bytes read so far can back.
    void holds(std::uint64_t bytes) {
        held_ += bytes;
        // The budget grows with the read position: at byte 100 it is 1,048,576 + 16 * 100 =
        // 1,050,176 bytes. Callers may add an entry first and count it straight after, since a
        // single entry overshoots by little.
        if (held_ > kMemoryAllowance + kMemoryPerByte * at_) fail("more entries than its bytes can hold");
    }

    std::uint8_t byte() {
        // After a problem nothing more is consumed, so callers can read several fields in a row
        // and check ok() once before they use them.
        if (!ok()) return 0;
        if (at_ >= bytes_.size()) {
            cut_ = true;
            return 0;
        }
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Ten groups of seven bits are enough for 64 bits, so the shift runs from 0 to 63. A tenth
        // byte that still announces another one ends in the failure below, which also bounds the
        // loop on damaged input.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            if (!ok()) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        fail("a number longer than 64 bits");
        return 0;
    }

    std::int64_t signedVarint() {
        const std::uint64_t z = varint();
        // Undoes putSigned(): the low bit selects a mask of all zeros or all ones. For 3, z >> 1
        // is 1 and the mask is all ones, which gives -2.
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }

    // A whole number in [lo, hi].
    std::int64_t number(std::int64_t lo, std::int64_t hi, const char* what) {
        const std::uint64_t v = varint();
        // The upper bound is compared unsigned and first, so a value too big for a signed number
        // is refused before the cast could turn it negative. After an earlier problem the result
        // is 0, which may lie below lo, so check ok() before relying on the range.
        if (ok() && (v > static_cast<std::uint64_t>(hi) || static_cast<std::int64_t>(v) < lo)) {
            fail(std::string(what) + " out of range");
            return lo;
        }
        return static_cast<std::int64_t>(v);
    }

    std::string text() {
        const std::uint64_t n = varint();
        if (!ok()) return {};
        if (n > kMaxText) {
            fail("a text too long");
            return {};
        }
        // The read position never passes the size, so this subtraction cannot wrap. A length
        // within the limit but beyond the remaining bytes counts as a cut file, not a damaged one.
        if (n > bytes_.size() - at_) {
            cut_ = true;
            return {};
        }
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        // Past the room a string keeps inside itself (counted with what holds it), its heap share.
        if (n > kShortText) holds(n + 1);
        return s;
    }

    float finite(const char* what) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        // Bytes missing at the end arrive as zeros, and the ok() test keeps such a file reported
        // as cut off.
        if (ok() && !std::isfinite(f)) fail(std::string(what) + " is not a finite number");
        return f;
    }

    glm::vec2 vec(const char* what) {
        const float x = finite(what);
        const float y = finite(what);
        return {x, y};
    }

private:
    std::string_view bytes_;
    std::size_t at_;
    std::uint64_t held_ = 0;
    bool cut_ = false;
    std::string damage_;
};

}  // namespace

void RunEncoder::header(const RunHeader& h) {
    bytes_.append(kMagic);
    putVarint(bytes_, kRunFileVersion);
    putVarint(bytes_, h.seed);
    putVarint(bytes_, static_cast<std::uint64_t>(h.width));
    putVarint(bytes_, static_cast<std::uint64_t>(h.height));
    putText(bytes_, h.scene);
    bytes_.push_back(static_cast<char>((h.demo ? 1 : 0) | (h.ads ? 2 : 0)));
    // A key that is too long drops its whole setting, because a shortened key would name a
    // different one. The count and the loop must use this same test, or the reader would take the
    // wrong number of pairs.
    const auto readable = [](const auto& setting) { return setting.first.size() <= kMaxText; };
    putVarint(bytes_, static_cast<std::uint64_t>(std::count_if(h.settings.begin(), h.settings.end(), readable)));
    for (const auto& setting : h.settings) {
        if (!readable(setting)) continue;
        putText(bytes_, setting.first);
        putSigned(bytes_, setting.second);
    }
}

// Keys, buttons, touches and lost focus are recorded whenever present, while sticks, gamepads and
// screen size are compared with the standing copy. A key press together with a moved stick gives
// the mask 1 | 32 = 33. The fields must be written in the order decodeRun() reads them, as nothing
// in the record marks where one begins.
void RunEncoder::input(int frame, const InputFrame& in) {
    unsigned mask = 0;
    if (in.keysDown != 0) mask |= kKeysDown;
    if (in.keysUp != 0) mask |= kKeysUp;
    if (in.buttonsDown != 0) mask |= kButtonsDown;
    if (in.buttonsUp != 0) mask |= kButtonsUp;
    if (!in.touches.empty()) mask |= kTouches;
    if (in.leftStick != standing_.leftStick || in.rightStick != standing_.rightStick) mask |= kSticks;
    if (in.gamepads != standing_.gamepads) mask |= kGamepads;
    if (in.screenSize != standing_.screenSize) mask |= kScreen;
    if (in.focusLost) mask |= kFocusLost;
    if (mask == 0) return;
    bytes_.push_back('I');
    putVarint(bytes_, static_cast<std::uint64_t>(frame));
    putVarint(bytes_, mask);
    if (mask & kKeysDown) putVarint(bytes_, in.keysDown);
    if (mask & kKeysUp) putVarint(bytes_, in.keysUp);
    if (mask & kButtonsDown) putVarint(bytes_, in.buttonsDown);
    if (mask & kButtonsUp) putVarint(bytes_, in.buttonsUp);
    if (mask & kTouches) {
        putVarint(bytes_, in.touches.size());
        for (const Touch& t : in.touches) {
            putVarint(bytes_, static_cast<std::uint64_t>(t.id));
            bytes_.push_back(static_cast<char>(t.phase));
            putVec(bytes_, t.position);
        }
    }
    if (mask & kSticks) {
        putVec(bytes_, in.leftStick);
        putVec(bytes_, in.rightStick);
    }
    if (mask & kGamepads) putVarint(bytes_, static_cast<std::uint64_t>(in.gamepads));
    if (mask & kScreen) putVec(bytes_, in.screenSize);
    // Frames that write no record return earlier, and by then these four already equal the
    // standing values, so skipping the update there loses nothing.
    standing_.leftStick = in.leftStick;
    standing_.rightStick = in.rightStick;
    standing_.gamepads = in.gamepads;
    standing_.screenSize = in.screenSize;
}

void RunEncoder::digest(int frame, const StateDigest& digest) {
    bytes_.push_back('D');
    putVarint(bytes_, static_cast<std::uint64_t>(frame));
    putVarint(bytes_, digest.entries.size());
    for (const auto& [name, value] : digest.entries) {
        putText(bytes_, name);
        putText(bytes_, value);
    }
}

void RunEncoder::end(int frames, bool capped, std::string_view outcome) {
    bytes_.push_back('E');
    putVarint(bytes_, static_cast<std::uint64_t>(frames));
    bytes_.push_back(capped ? 1 : 0);
    putText(bytes_, outcome);
}

std::string RunEncoder::take() {
    std::string out;
    out.swap(bytes_);
    return out;
}

Checked<RunRecording> decodeRun(std::string_view bytes) {
    // Has to come first: an empty string also matches the start of the magic and would be reported
    // as a cut header.
    if (bytes.empty()) return fail("an empty file, not a recording");
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        // A cut-off start of the right bytes is still a recording that was cut off.
        if (bytes.size() < kMagic.size() && kMagic.substr(0, bytes.size()) == bytes) {
            return fail("cut off before its header ends");
        }
        return fail("not a recording of this game");
    }
    Reader r(bytes, kMagic.size());
    RunRecording run;
    int lastFrame = 0;
    const auto cutOff = [&] {
        return fail(lastFrame == 0 ? std::string("cut off before its first frame")
                                   : "cut off after frame " + std::to_string(lastFrame) +
                                         " (the run did not end cleanly, or the file is incomplete)");
    };
    // The version is judged before anything else is read, so a file of another version gets that
    // message and not one about a damaged field.
    const std::uint64_t version = r.varint();
    if (r.cut()) return cutOff();
    if (!r.ok()) return fail(r.damage());
    if (version != static_cast<std::uint64_t>(kRunFileVersion)) {
        return fail("a recording of version " + std::to_string(version) + "; this game reads version " +
                    std::to_string(kRunFileVersion));
    }
    RunHeader& h = run.header;
    h.seed = r.varint();
    h.width = static_cast<int>(r.number(16, 16384, "the width"));
    h.height = static_cast<int>(r.number(16, 16384, "the height"));
    h.scene = r.text();
    const std::uint8_t flags = r.byte();
    if (r.ok() && flags > 3) r.fail("unknown flags");
    h.demo = (flags & 1) != 0;
    h.ads = (flags & 2) != 0;
    const std::uint64_t settings = r.varint();
    // The stored count has no upper limit of its own. What stops a false one is ok(), which turns
    // false when the bytes run out or holds() finds the budget spent.
    for (std::uint64_t i = 0; i < settings && r.ok(); ++i) {
        std::string key = r.text();
        const std::int64_t value = r.signedVarint();
        if (r.ok() && (value < INT32_MIN || value > INT32_MAX)) r.fail("a setting out of range");
        h.settings.emplace_back(std::move(key), static_cast<int>(value));
        r.holds(sizeof(h.settings.back()));
    }

    InputFrame standing;
    // Inputs and digests are ordered separately, since frame 60 may have one of each. lastFrame is
    // the highest frame of either kind, used for the cut-off message and to check the end record.
    int lastInput = 0, lastDigest = 0;
    bool ended = false;
    while (r.ok() && !r.atEnd() && !ended) {
        const std::uint8_t kind = r.byte();
        const auto frameAfter = [&](int previous) {
            const int frame = static_cast<int>(r.number(1, kMaxFrame, "a frame number"));
            if (r.ok() && frame <= previous) r.fail("frames out of order");
            return frame;
        };
        if (kind == 'I') {
            RecordedInput rec;
            rec.frame = frameAfter(lastInput);
            const auto mask = static_cast<unsigned>(r.number(1, kAllFields, "an input mask"));
            InputFrame& in = rec.input;
            // A record leaves out what did not change, so the standing values go in first and the
            // fields named by the mask replace them.
            in.leftStick = standing.leftStick;
            in.rightStick = standing.rightStick;
            in.gamepads = standing.gamepads;
            in.screenSize = standing.screenSize;
            if (mask & kKeysDown) in.keysDown = r.varint();
            if (mask & kKeysUp) in.keysUp = r.varint();
            if (mask & kButtonsDown) in.buttonsDown = static_cast<std::uint32_t>(r.number(0, UINT32_MAX, "buttons"));
            if (mask & kButtonsUp) in.buttonsUp = static_cast<std::uint32_t>(r.number(0, UINT32_MAX, "buttons"));
            if (mask & kTouches) {
                const std::uint64_t n = static_cast<std::uint64_t>(r.number(1, kMaxTouches, "a touch count"));
                for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
                    Touch t;
                    t.id = static_cast<int>(r.number(0, kMaxTouchId, "a finger"));
                    const std::uint8_t phase = r.byte();
                    if (r.ok() && phase > static_cast<std::uint8_t>(Touch::Phase::Ended)) r.fail("a touch phase out of range");
                    t.phase = static_cast<Touch::Phase>(phase);
                    t.position = r.vec("a touch position");
                    in.touches.push_back(t);
                }
            }
            if (mask & kSticks) {
                in.leftStick = r.vec("a stick");
                in.rightStick = r.vec("a stick");
            }
            if (mask & kGamepads) in.gamepads = static_cast<int>(r.number(0, 64, "the gamepad count"));
            if (mask & kScreen) in.screenSize = r.vec("the screen size");
            in.focusLost = (mask & kFocusLost) != 0;
            // One count for the whole record is enough here because touches are limited to
            // kMaxTouches; settings and digest entries have no such limit and are counted one by
            // one.
            r.holds(sizeof(RecordedInput) + in.touches.size() * sizeof(Touch));
            if (!r.ok()) break;
            // Must stay ahead of the move below, because in refers to the input inside rec.
            standing = in;
            lastInput = rec.frame;
            lastFrame = std::max(lastFrame, rec.frame);
            run.inputs.push_back(std::move(rec));
        } else if (kind == 'D') {
            RecordedDigest rec;
            rec.frame = frameAfter(lastDigest);
            const std::uint64_t n = r.varint();
            for (std::uint64_t i = 0; i < n && r.ok(); ++i) {
                std::string name = r.text();
                std::string value = r.text();
                rec.state.add(std::move(name), std::move(value));
                r.holds(sizeof(rec.state.entries.back()));
            }
            r.holds(sizeof(RecordedDigest));
            if (!r.ok()) break;
            lastDigest = rec.frame;
            lastFrame = std::max(lastFrame, rec.frame);
            run.digests.push_back(std::move(rec));
        } else if (kind == 'E') {
            run.frames = static_cast<int>(r.number(0, kMaxFrame, "the frame count"));
            const std::uint8_t capped = r.byte();
            if (r.ok() && capped > 1) r.fail("unknown end flags");
            run.capped = capped == 1;
            run.outcome = r.text();
            if (r.ok() && run.frames < lastFrame) r.fail("the end comes before the last frame");
            // A frame count is only as good as the digests that back it: one every kDigestEvery
            // frames, and one after the last unless the size cap stopped the run first.
            if (r.ok()) {
                int covered = 0;
                // Walks the digests while no gap exceeds kDigestEvery. Digests at 60, 120 and 150
                // cover a full run of 150 frames; with 60 and 180 the walk stops at 60, as the gap
                // is 120. A capped run of 130 frames passes with 60 and 120, since 130 - 120 is
                // under 60.
                for (const RecordedDigest& d : run.digests) {
                    if (d.frame - covered > kDigestEvery) break;
                    covered = d.frame;
                }
                const bool backed = run.capped ? run.frames - covered < kDigestEvery : covered == run.frames;
                if (!backed) {
                    r.fail("it claims " + std::to_string(run.frames) + " frames, but its digests cover only " + std::to_string(covered));
                }
            }
            ended = r.ok();
        } else if (r.ok()) {
            r.fail("an unknown record");
        }
    }
    if (!r.damage().empty()) return fail(r.damage());
    // Running out of bytes exactly between two records sets no flag in the reader, so a missing
    // end record is what reveals it.
    if (r.cut() || !ended) return cutOff();
    if (!r.atEnd()) {
        r.fail("bytes after the end");
        return fail(r.damage());
    }
    return run;
}

RunFileWriter::~RunFileWriter() {
    // Closes without an end record or a flush of the encoder, so a run dropped before finish()
    // leaves a file that decodeRun() reports as cut off.
    if (file_ != nullptr) std::fclose(file_);
}

Checked<void> RunFileWriter::open(const std::string& file, const RunHeader& header, std::uint64_t capBytes, bool replace) {
    // O_NOFOLLOW: a link planted in the file's place must not turn the write onto its target.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | (replace ? O_TRUNC : O_EXCL), 0644);
    if (fd < 0) {
        if (errno == EEXIST) return fail(file + " already exists; give --force to replace it, or another name");
        if (errno == ELOOP) return fail(file + " is a symbolic link; the game does not write a recording through one");
        return fail("cannot record to " + file + ": " + std::strerror(errno));
    }
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        return fail("cannot record to " + file + ": " + std::strerror(errno));
    }
    name_ = file;
    cap_ = capBytes;
    encoder_.header(header);
    flush();
    if (!failure_.empty()) return fail("cannot record to " + file + ": " + failure_);
    return {};
}

// Reaching the cap is final, even if a later frame would need no bytes. With a cap of 1,000,000
// the limit is 1,000,000 - 65,536 = 934,464 bytes, written and buffered together. If frame 130 is
// refused, the recording ends at 129.
bool RunFileWriter::roomFor(int frame) {
    if (capped_) return false;
    if (written_ + encoder_.bytes().size() + kEndReserve > cap_) {
        capped_ = true;
        cappedAt_ = frame - 1;
        return false;
    }
    return true;
}

void RunFileWriter::input(int frame, const InputFrame& input) {
    if (file_ == nullptr || !failure_.empty() || !roomFor(frame)) return;
    encoder_.input(frame, input);
}

// Does not ask roomFor(), so a digest may use the space kept by kEndReserve. After the cap digests
// are dropped, because decodeRun() refuses one that lies past the end record's frame count.
void RunFileWriter::digest(int frame, const StateDigest& digest) {
    if (file_ == nullptr || capped_ || !failure_.empty()) return;
    encoder_.digest(frame, digest);
    // Once a second the file is brought up to date, so a run that is cut short keeps most of it.
    flush();
}

Checked<void> RunFileWriter::finish(int frames, std::string_view outcome) {
    // A second call lands here and gives the same answer as the first.
    if (file_ == nullptr) return failure_.empty() ? Checked<void>{} : fail(failure_);
    encoder_.end(lastFrame(frames), capped_, outcome);
    flush();
    if (std::fclose(file_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    // fclose() ends the stream even when it reports an error, so the pointer is cleared either way
    // and the destructor does not close it again.
    file_ = nullptr;
    if (!failure_.empty()) return fail(failure_);
    return {};
}

void RunFileWriter::flush() {
    // The bytes are taken even after a failure, so the encoder's buffer is emptied instead of
    // kept.
    const std::string bytes = encoder_.take();
    if (!failure_.empty()) return;
    // A write the disk refused leaves a recording that cannot be read past it: it stops there.
    errno = 0;
    // fwrite() need not set errno on a short write; with errno cleared beforehand, EIO stands in
    // when no reason was given.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failure_ = std::strerror(errno != 0 ? errno : EIO);
        return;
    }
    written_ += bytes.size();
    if (std::fflush(file_) != 0) failure_ = std::strerror(errno);
}

}  // namespace iron
