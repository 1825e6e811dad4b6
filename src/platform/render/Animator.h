#pragma once
// An animation controller: named bool, float and trigger parameters that drive its poses. The
// controller's graph is an asset (`controller`); headless runs keep the parameters only.

#include <map>
#include <string>

#include "platform/core/ComponentKit.h"

namespace iron {

class Animator : public Component {
public:
    std::string controller;

    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    // A trigger stays set until the controller consumes it (or resetTrigger).
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name) { triggers_[name] = false; }
    bool getTrigger(const std::string& name) const;
    // How many times a trigger was set since the start.
    int triggerCount(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    static void describe(TypeBuilder<Animator>& t);

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, int> triggerCounts_;
};

}  // namespace iron
