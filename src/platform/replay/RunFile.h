#pragma once
// The recording file: compact, versioned, written as the run goes. Layout (little-endian;
// numbers are unsigned LEB128 varints unless said otherwise, signed ones zigzagged first; a text
// is its length then its bytes; floats are their 4 IEEE bytes):
//
//   "IRONRUN\n"  version  seed  width  height  scene  flags(1 demo, 2 ads)
//   settings: count, then per setting its key and signed value
//   records, each a byte then its fields:
//     'I' input:  frame, mask, then the fields the mask names (1 keys down, 2 keys up, 4 buttons
//                 down, 8 buttons up, 16 touches: count and per touch id, phase, x, y; 32 the
//                 two sticks; 64 gamepads; 128 screen size; 256 focus lost, no field)
//     'D' digest: frame, count, then per entry its name and value
//     'E' end:    frames, capped (0/1), outcome; nothing may follow it
//
// Input is kept for frames that fed something (a key, a touch, a moved stick, a new size); the
// reader gives them back as RecordedInput entries.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Checked.h"
#include "platform/core/TextLimit.h"
#include "platform/replay/RunRecording.h"

namespace iron {

// Appends the parts of a recording file to a byte string, in the order above. A text longer than
// kMaxStoredText (which the reader refuses) is cut to it; a setting with such a key is left out.
class RunEncoder {
public:
    void header(const RunHeader& header);
    // The input of frame `frame`; writes a record only when it fed anything beyond what the
    // frame before left standing (sticks, gamepads, screen).
    void input(int frame, const InputFrame& input);
    void digest(int frame, const StateDigest& digest);
    void end(int frames, bool capped, std::string_view outcome);

    std::string& bytes() { return bytes_; }
    // Takes what was appended so far (a writer flushes it to its file).
    std::string take();

private:
    std::string bytes_;
    InputFrame standing_;  // sticks, gamepads and screen as the last record left them
};

// The whole recording from its bytes, or why they are not one (one line, without the file's name).
Checked<RunRecording> decodeRun(std::string_view bytes);

// Writes a recording to one file as the run goes: a size cap stops it taking more frames (the end
// record is still written, saying so).
class RunFileWriter {
public:
    RunFileWriter() = default;
    RunFileWriter(const RunFileWriter&) = delete;
    RunFileWriter& operator=(const RunFileWriter&) = delete;
    ~RunFileWriter();

    // Creates `file` and writes the header; fails when it cannot. An existing file is refused
    // unless `replace`; a symbolic link never is followed.
    Checked<void> open(const std::string& file, const RunHeader& header, std::uint64_t capBytes, bool replace);
    bool isOpen() const { return file_ != nullptr; }
    // Why a write failed (the disk full...), after which nothing more is written; "" while
    // every write went out.
    const std::string& failure() const { return failure_; }
    void input(int frame, const InputFrame& input);
    void digest(int frame, const StateDigest& digest);
    // Writes the end record and closes the file; fails when any write of the file failed.
    Checked<void> finish(int frames, std::string_view outcome);
    // Frames the recording holds: every one so far, or those before the cap was reached.
    int lastFrame(int frame) const { return capped_ ? cappedAt_ : frame; }
    bool capped() const { return capped_; }
    std::uint64_t written() const { return written_; }

private:
    void flush();
    bool roomFor(int frame);

    std::FILE* file_ = nullptr;
    std::string name_;
    std::string failure_;
    RunEncoder encoder_;
    std::uint64_t cap_ = 0;
    std::uint64_t written_ = 0;
    bool capped_ = false;
    int cappedAt_ = 0;
};

}  // namespace iron
