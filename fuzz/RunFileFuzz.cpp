// Recording files as --replay reads them: any bytes must give a recording or one line saying why
// not, never a crash or a hang. A recording that is read back is written again and must read
// again, and its input is fed to an input state frame by frame as a replay would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Input.h"
#include "platform/replay/RunFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const iron::Checked<iron::RunRecording> read = iron::decodeRun(bytes);
    if (!read) {
        if (read.error().empty() || read.error().find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const iron::RunRecording& run = *read;
    iron::RunEncoder again;
    again.header(run.header);
    iron::InputState input;
    for (const iron::RecordedInput& frame : run.inputs) {
        again.input(frame.frame, frame.input);
        input.replacePending(frame.input);
        input.beginFrame();
    }
    for (const iron::RecordedDigest& digest : run.digests) again.digest(digest.frame, digest.state);
    again.end(run.frames, run.capped, run.outcome);
    const iron::Checked<iron::RunRecording> reread = iron::decodeRun(again.take());
    // Written again, an input record leaves out what repeats the input before it, so the same
    // records may take fewer bytes than they did: past the memory bound for the bytes is the one
    // refusal the second read may give.
    if (!reread && reread.error().find("more entries than its bytes can hold") == std::string::npos) std::abort();
    return 0;
}
