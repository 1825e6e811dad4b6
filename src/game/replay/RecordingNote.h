#pragma once
// The line of the pause dialog's help that says where this run is being recorded ("Bug report?
// Attach <file>"), so a player can attach it to a report. It fills its own Text whenever it is shown.

#include <string>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class RecordingNote : public iron::Component {
public:
    void onEnable();

    // What the note says for a run recorded to `file` ("" for a run that is not recorded).
    static std::string textFor(const std::string& file);

    static void describe(iron::TypeBuilder<RecordingNote>& t);
};

}  // namespace ironshift
