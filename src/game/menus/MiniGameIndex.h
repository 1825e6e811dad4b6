#pragma once
// A button that goes back to the launch scene (build index 0).

#include "platform/core/ComponentKit.h"

namespace ironshift {

class MiniGameIndex : public iron::Component {
public:
    void LoadScene();

    static void describe(iron::TypeBuilder<MiniGameIndex>& t);
};

}  // namespace ironshift
