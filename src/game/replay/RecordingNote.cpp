#include "game/replay/RecordingNote.h"

#include "platform/replay/RunRecorder.h"
#include "platform/ui/Text.h"

namespace ironshift {

std::string RecordingNote::textFor(const std::string& file) {
    if (file.empty()) return {};
    return "This run is recorded to " + file + ": attach that file to a bug report to show what happened.";
}

void RecordingNote::onEnable() {
    const iron::Ref<iron::Text> text = getComponent<iron::Text>();
    if (!text) return;
    const iron::RunRecorder* recorder = world().services().find<iron::RunRecorder>();
    text->text = textFor(recorder != nullptr ? recorder->file().string() : std::string());
}

void RecordingNote::describe(iron::TypeBuilder<RecordingNote>& t) { t.name("RecordingNote"); }

}  // namespace ironshift
