#pragma once
// Many static boxes held by one component: the buildings, walls and kerbs of a city. Each box is
// a solid obstacle in the object's space; the set costs the physics step nothing while its object
// stands still, and a contact with any box is a contact with this object.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

class StaticBoxSet : public Component {
public:
    std::vector<glm::vec3> centers;    // box centres, local units
    std::vector<glm::vec3> sizes;      // edge lengths; a missing entry is (1, 1, 1)
    std::vector<glm::vec3> rotations;  // Euler angles in degrees; a missing entry is none

    // Adds one box (call refresh() after adding at run time).
    void addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    std::size_t boxCount() const { return centers.size(); }
    // Rebuilds the boxes after the lists changed at run time.
    void refresh();
    bool inWorld() const { return live_; }

    void onEnable();
    void onDisable();
    void onDestroy();
    static void describe(TypeBuilder<StaticBoxSet>& t);

private:
    bool live_ = false;
};

}  // namespace iron
