/*
 * Connects the frame loop to a RunFileWriter: input is handed over before a frame, the digest
 * after it, and finish() closes the recording. The frame counters kept in afterFrame() tell
 * finish() whether a last digest is still due. Rotation of the numbered run files is separate and
 * comes before start(), which needs the path it returns.
 */
#include "platform/replay/RunRecorder.h"

#include "platform/core/World.h"

#include <utility>

namespace iron {

Checked<std::shared_ptr<RunRecorder>> RunRecorder::start(const std::filesystem::path& file, const RunHeader& header,
                                                          DigestFunction digest, std::uint64_t capBytes, bool replace) {
    auto recorder = std::make_shared<RunRecorder>(Key{}, file, std::move(digest));
    if (Checked<void> opened = recorder->writer_.open(file.string(), header, capBytes, replace); !opened) return fail(opened.error());
    return recorder;
}

void RunRecorder::beforeFrame(World& world, int frame) { writer_.input(frame, world.input().pending()); }

void RunRecorder::afterFrame(World& world, int frame) {
    frames_ = frame;
    if (frame % kDigestEvery == 0 && digest_ && !writer_.capped()) {
        writer_.digest(frame, digest_(world));
        lastDigest_ = frame;
    }
    // Said once, when it happens; the run plays on and its end says what became of the file.
    if (!writer_.failure().empty() && !std::exchange(failureSaid_, true)) {
        world.log().error("The recording " + file_.string() + " could not be written (" + writer_.failure() + "); it stops here");
    }
}

Checked<void> RunRecorder::finish(World& world, const std::string& outcome) {
    // After 150 frames the last digest was at 120, so one for 150 is added; after 120 none is due,
    // and a second one for the same frame would be refused on reading.
    if (writer_.isOpen() && frames_ > lastDigest_ && digest_ && !writer_.capped()) writer_.digest(frames_, digest_(world));
    return writer_.finish(frames_, outcome);
}

Checked<std::filesystem::path> rotateRunFiles(const std::filesystem::path& folder, int keep) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot make the folder " + folder.string() + ": " + ec.message());
    const auto name = [&](int n) { return folder / ("run-" + std::to_string(n) + ".ironrun"); };
    std::filesystem::remove(name(keep), ec);
    // Goes from the oldest down so no move lands on a file still waiting: with keep at 3, run-3 is
    // removed, run-2 becomes run-3, then run-1 becomes run-2.
    for (int n = keep - 1; n >= 1; --n) {
        if (std::filesystem::exists(name(n), ec)) std::filesystem::rename(name(n), name(n + 1), ec);
    }
    return name(1);
}

}  // namespace iron
