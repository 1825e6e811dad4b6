#pragma once
// A video of a rendered run: the frames are piped raw to Debian's ffmpeg, which encodes them to
// WebM (VP9) or MP4 (H.264) as the file's extension says. The game runs at 60 frames a second of
// game time and the video at 30, so every second game frame is kept; the video therefore plays
// at the game's own speed whatever the machine's.
//
// ffmpeg is found on PATH when the first frame arrives (its size is known only then). Without
// it the run goes on without a video: encoderMissing() says so and nothing is an error. A file
// that cannot be made, or an encoder that fails, is an error the run reports. ffmpeg ends with
// status 0 on a file the disk cut off, so it runs with -xerror, and anything it writes to its
// standard error (only errors: -loglevel error) fails the video too.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Checked.h"
#include "platform/render/RgbaImage.h"

namespace iron {

class VideoWriter {
public:
    // Game frames per second, and the video's frames per second.
    static constexpr int kGameRate = 60;
    static constexpr int kVideoRate = 30;

    // The containers a video can be written in, by extension; empty when `file` names neither.
    static std::optional<std::string> codecFor(const std::filesystem::path& file);

    explicit VideoWriter(std::filesystem::path file);
    ~VideoWriter();
    VideoWriter(VideoWriter&& other) noexcept;
    VideoWriter& operator=(VideoWriter&&) = delete;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Whether the picture drawn after game frame `frame` goes into the video.
    static bool due(int frame) { return frame % (kGameRate / kVideoRate) == 0; }
    // Adds one picture (bottom row first, as GL reads it). Fails when the video cannot be
    // written; later calls then do nothing and fail the same way. All pictures must have the
    // first one's size. Without ffmpeg every call succeeds and does nothing.
    Checked<void> add(const RgbaImage& image);
    // Ends the video and waits for the encoder; fails when it did not end well.
    Checked<void> finish();

    const std::filesystem::path& file() const { return file_; }
    // ffmpeg was not found: the run went on without a video.
    bool encoderMissing() const { return encoderMissing_; }
    // Pictures handed to the encoder.
    int frames() const { return frames_; }

private:
    Checked<void> start(int width, int height);
    // Gives the video up for `reason`, which every later call reports too.
    Checked<void> giveUp(std::string reason);
    void abandon();
    // The first line ffmpeg wrote to its standard error ("" for none).
    std::string encoderSaid() const;

    std::filesystem::path file_;
    int pid_ = -1;
    int pipe_ = -1;
    int errors_ = -1;  // ffmpeg's standard error, kept in memory: what it says is the reason of a failure
    int width_ = 0, height_ = 0;
    int frames_ = 0;
    std::string failure_;  // why the video was given up; empty while it goes well
    bool encoderMissing_ = false;
    bool finished_ = false;
};

// The full path of `program` found on PATH, or empty.
std::filesystem::path findOnPath(const std::string& program);

}  // namespace iron
