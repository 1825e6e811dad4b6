#pragma once
// The world holds the loaded scene and runs the frame. It owns every scene object and component
// in a stable store reached through weak handles, keeps the per-phase handler lists and the tag
// and name indexes, and the clock, log and random source. Delayed calls and timed routines are
// its Scheduler's; engine systems and services sit in its EngineRegistry.
//
// The frame, in order (World::step). This is the one place the order is written; the docs, the
// registry's phases and the systems point here.
//   1. dt = min(real frame time, 1/3 s) x time scale; game time advances by dt.
//   2. pending starts (repeated before every later phase, so no component is called before it starts)
//   3. physics: the scaled time is consumed in fixed steps of 0.02 s (none at time scale 0); each
//      runs the physics-step handlers (deltaTime is the fixed step), then each System's physics
//      step (Bullet, then contact-begin events)
//   4. input: this frame's snapshot of queued keys and touches; each System's input phase (widget
//      hit tests, key bindings); queued input actions (button presses) run
//   5. frame handlers
//   6. delayed calls that are due (due-time order, ties in creation order), then timed routines
//      whose wait has ended (the Scheduler); seconds-waits need game time to pass, so at time
//      scale 0 nothing becomes due, while a one-frame wait resumes in the next frame regardless
//   7. late-frame handlers
//   8. due destructions; then a requested scene change; then each System's frame end
// Rendering and the overlay pass belong to the app and come after step(): it runs the
// registry's render and overlay phases (EngineRegistry::runRender, runOverlay). The systems'
// own order within a phase is installEngineSystems' (platform/app/run/EngineSystems.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/EngineRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSky.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace iron {

// Where scenes come from (the scene loader): the build order and loading by index.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    // The scene's name, or "" for an index outside the build order.
    virtual std::string sceneName(int index) const = 0;
    // The build index of a scene name, or -1.
    virtual int sceneIndex(std::string_view name) const = 0;
    // Checks the scene completely; only when it is sound, unloads the current scene
    // (World::unloadScene) and creates the new one. Returns false (and logs) otherwise.
    virtual bool loadScene(World& world, int index) = 0;
};

class World {
public:
    explicit World(const TypeRegistry& types, std::uint64_t seed = 1);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    const TypeRegistry& types() const { return types_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    InputState& input() { return input_; }
    // The engine registry: systems (physics, render, audio, input, ui) and services (settings
    // store, analytics, link opener), found by type.
    EngineRegistry& services() { return engine_; }
    const EngineRegistry& services() const { return engine_; }
    // Delayed calls and timed routines.
    Scheduler& scheduler() { return scheduler_; }

    // --- Objects -------------------------------------------------------------------------------

    // Creates an empty active object (a root, or a child of `parent`).
    ObjectRef createObject(std::string name, ObjectRef parent = {});
    // Creates an object of a template: never in play until spawned.
    ObjectRef createTemplateObject(std::string name, ObjectRef parent = {});
    SceneObject* get(const ObjectRef& ref) const;
    Component* get(const ComponentHandle& handle) const;

    // Spawns a copy of `original` (a template or any object): every component and editor value is
    // copied, and references that point inside the original point into the copy.
    ObjectRef spawn(const ObjectRef& original, std::optional<glm::vec3> position = std::nullopt,
                    std::optional<glm::quat> rotation = std::nullopt, ObjectRef parent = {});
    ObjectRef spawn(const TemplateRef& original, std::optional<glm::vec3> position = std::nullopt,
                    std::optional<glm::quat> rotation = std::nullopt, ObjectRef parent = {}) {
        return spawn(original.object, position, rotation, parent);
    }

    // Destroys an object and its children at the end of this frame, or after `delay` s of game time.
    void destroy(const ObjectRef& object, float delay = 0.0f);
    // Removes a component at the end of this frame.
    void destroy(const ComponentHandle& component);
    // Destroys at once (disable and destroy handlers run now).
    void destroyNow(const ObjectRef& object);

    // The first active object with this tag; costs the number of objects with the tag.
    ObjectRef findWithTag(std::string_view tag) const;
    // Every active object with this tag.
    std::vector<ObjectRef> findAllWithTag(std::string_view tag) const;
    // The first active object with this name.
    ObjectRef find(std::string_view name) const;
    // An object by path from the scene root: "/Main Camera/Canvas" (inactive objects included).
    ObjectRef findByPath(std::string_view path) const;
    // The first component of type T on an active object.
    template <class T>
    Ref<T> findObjectOfType() const;
    // The scene's root objects in order (templates excluded).
    std::vector<ObjectRef> roots() const;
    // Objects alive, templates included.
    std::size_t objectCount() const { return liveObjects_; }

    // Objects created inside a construction are loaded and enabled together when it finishes
    // (scene loading and spawning use this, so every reference is set before any handler runs).
    class Construction {
    public:
        explicit Construction(World& world);
        ~Construction();
        Construction(const Construction&) = delete;
        Construction& operator=(const Construction&) = delete;

    private:
        World& world_;
    };

    // --- The frame -----------------------------------------------------------------------------

    // Runs one frame of `realDt` seconds (phases 1 to 8).
    void step(float realDt);
    // The overlay pass: every overlay handler draws on `overlay`.
    void drawOverlay(Overlay& overlay);
    // Queues something to run in the next input phase (a button press as a player would do it).
    void queueInputAction(std::function<void()> action) { inputActions_.push_back(std::move(action)); }
    // Whether any is queued, and dropping them unrun (input given while the world does not play).
    bool hasInputActions() const { return !inputActions_.empty(); }
    void dropInputActions() { inputActions_.clear(); }
    // Delivers a contact-begin event to every component of `to` that handles it.
    void sendContact(const ObjectRef& to, const Contact& contact, bool trigger);
    void addSystem(std::shared_ptr<System> system) { engine_.addSystem(std::move(system)); }
    template <class T>
    T* findSystem() const {
        return engine_.find<T>();
    }

    // --- Calls into components -----------------------------------------------------------------

    // Runs `f` as handler `handler` of `c`: a MissingReference (or any error) becomes one log line.
    template <class F>
    bool dispatch(const Component& c, std::string_view handler, F&& f);
    // Calls a registered method by name through the dispatcher; false (and one error line) when
    // the type has no such method or the argument does not fit.
    bool callMethod(Component& c, std::string_view method, const MethodArg& arg = {});
    // The scheduler's calls under the names components use.
    void invoke(Component& c, std::string_view method, float delay, MethodArg arg) {
        scheduler_.invoke(c, method, delay, std::move(arg));
    }
    void cancelInvoke(Component& c, std::string_view method) { scheduler_.cancelInvoke(c, method); }
    RoutineStatus startRoutine(Component& c, TimedRoutine routine) { return scheduler_.start(c, std::move(routine)); }
    void stopRoutines(const Component& c) { scheduler_.stop(c); }
    // Pending delayed calls and live routines (for tests and tools).
    std::size_t pendingDelayedCalls() const { return scheduler_.pendingDelayedCalls(); }
    std::size_t runningRoutines() const { return scheduler_.liveRoutines(); }

    // --- Scenes --------------------------------------------------------------------------------

    void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Asks for a scene change at the end of this frame; an unknown index or name is one error
    // line and changes nothing.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    // Loads at once (start-up, tests, tools). Handlers of the new scene get load and enable now.
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(std::string_view name);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    // Destroys every object of the current scene, templates included (used by scene sources).
    void unloadScene();
    // Records which scene is loaded (used by scene sources).
    void setActiveScene(int buildIndex) { activeScene_ = buildIndex; }

    // The sky material of the scene (kept by the installed SceneSky; unloading a scene clears it).
    const Material& sky() const { return sky_->material(); }
    void setSky(Material sky) { sky_->setMaterial(std::move(sky)); }
    SceneSky& sceneSky() { return *sky_; }
    // Puts `sky` in place of the current one; it takes over the material already set.
    void installSky(std::shared_ptr<SceneSky> sky);
    // Quitting the application (the app ends its loop after this frame).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Construction;
    friend class Transform;

    struct ObjectSlot {
        std::unique_ptr<SceneObject> object;
        std::uint32_t generation = 1;
    };
    struct ComponentSlot {
        std::unique_ptr<Component> component;
        std::uint32_t generation = 1;
    };
    enum class List { PhysicsStep, Frame, LateFrame, Overlay, Count };
    struct ListEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct TimedDestroy {
        double due;
        ObjectRef object;
    };

    ObjectRef newObject(std::string name, ObjectRef parent, bool asTemplate);
    ComponentHandle newComponent(SceneObject& owner, const ComponentType& type);
    void runList(List list, const char* handlerName);
    // Calls `f` on each entry of `list` that is live, started and enabled; entries added while it
    // runs wait for the next pass.
    template <class F>
    void eachInList(List list, F&& f);
    void flushStarts();
    void processDestroys();
    void processSceneChange();
    void compactLists();
    void loadComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runHandler(Component& c, Phase phase, const char* name);
    void activateSubtree(SceneObject& root);
    void deactivateSubtree(SceneObject& root);
    void refreshHierarchyFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                               std::vector<SceneObject*>& turnedOff);
    void destroyTree(SceneObject& object);
    void destroyComponentNow(Component& c);
    void freeObject(SceneObject& object);
    void indexObject(SceneObject& object);
    void unindexObject(SceneObject& object);
    void reportFailure(const Component& c, std::string_view handler, const char* kind, const char* what);
    void finishConstruction();
    ObjectRef cloneTree(const SceneObject& source, ObjectRef parent, std::unordered_map<std::uint32_t, ObjectRef>& objects,
                        std::vector<std::pair<const Component*, Component*>>& components);

    const TypeRegistry& types_;
    Log log_;
    Random random_;
    Time time_;
    InputState input_;
    // Declared before the objects: components' destroy handlers still reach services, and
    // routines still refer to their components when the world goes.
    EngineRegistry engine_;
    Scheduler scheduler_{*this};
    std::shared_ptr<SceneSky> sky_ = std::make_shared<NamedSky>();

    std::vector<ObjectSlot> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<ComponentSlot> components_;
    std::vector<std::uint32_t> freeComponents_;
    std::size_t liveObjects_ = 0;
    std::vector<ObjectRef> roots_;
    std::unordered_map<std::string, std::vector<ObjectRef>> byTag_;
    std::unordered_map<std::string, std::vector<ObjectRef>> byName_;

    std::vector<ListEntry> lists_[static_cast<std::size_t>(List::Count)];
    bool listsDirty_ = false;
    std::vector<ComponentHandle> pendingStart_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<ComponentHandle> pendingComponentDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<std::function<void()>> inputActions_;

    int constructionDepth_ = 0;
    std::vector<ObjectRef> constructed_;

    std::shared_ptr<SceneSource> sceneSource_;
    int activeScene_ = -1;
    std::optional<int> pendingScene_;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;
};

template <class F>
bool World::dispatch(const Component& c, std::string_view handler, F&& f) {
    try {
        f();
        return true;
    } catch (const MissingReference& e) {
        reportFailure(c, handler, "MissingReference", e.what());
    } catch (const std::exception& e) {
        reportFailure(c, handler, "Error", e.what());
    }
    return false;
}

template <class T>
Ref<T> World::findObjectOfType() const {
    for (const ComponentSlot& slot : components_) {
        if (auto* t = dynamic_cast<T*>(slot.component.get())) {
            if (t->object().activeInHierarchy()) return Ref<T>(t->handle());
        }
    }
    return {};
}

// Definitions that need the whole object model.
template <class T>
Ref<T> Component::getComponent() const {
    return object().template getComponent<T>();
}

template <class T>
Ref<T> SceneObject::addComponent() {
    return Ref<T>(addComponent(world_->types().template typeOf<T>()));
}

}  // namespace iron
