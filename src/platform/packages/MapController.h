#pragma once
// The minimap's controller: keeps its object (the map camera) `height` above the transform it
// follows, looking straight down, turned with the followed object's heading when
// `rotateWithFollowed`. The game hands it the current form after each transformation.

#include "platform/core/ComponentKit.h"

namespace iron {

class MapController : public Component {
public:
    ObjectRef followed;  // the transform the map follows
    float height = 100.0f;
    bool rotateWithFollowed = true;

    void setFollowed(ObjectRef object) { followed = object; }

    void onLateFrame();
    static void describe(TypeBuilder<MapController>& t);
};

}  // namespace iron
