#include "game/replay/RecordingNote.h"

#include "platform/core/World.h"
#include "platform/replay/RunRecorder.h"
#include "platform/ui/Text.h"

namespace ironshift {

std::string RecordingNote::textFor(const std::string& file) {
    if (file.empty()) return {};
    // One line under the help: the whole path, so it can be found and attached as it stands.
    return "Bug report? Attach " + file;
}

void RecordingNote::onEnable() {
    const iron::Ref<iron::Text> text = getComponent<iron::Text>();
    if (!text) return;
    const iron::RunRecorder* recorder = world().services().find<iron::RunRecorder>();
    text->text = textFor(recorder != nullptr ? recorder->file().string() : std::string());
}

void RecordingNote::describe(iron::TypeBuilder<RecordingNote>& t) { t.name("RecordingNote"); }

}  // namespace ironshift
