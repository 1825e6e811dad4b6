#pragma once
// Places copies of a template when the scene starts: one at each of `points` (in the spawner's
// own space, turned by the matching entry of `headings` about the vertical axis), or one at the
// spawner itself when no points are given. The copies are children of the spawner, so a city,
// its traffic and its trucks come as files of their own and a scene names them in one object.

#include <vector>

#include "platform/core/ComponentKit.h"

namespace ironshift {

class TemplateSpawner : public iron::Component {
public:
    iron::TemplateRef prefab;       // what to place
    std::vector<glm::vec3> points;  // where, in the spawner's space
    std::vector<float> headings;    // degrees about y, by point; missing entries face the spawner's way

    void onLoad();

    static void describe(iron::TypeBuilder<TemplateSpawner>& t);
};

}  // namespace ironshift
