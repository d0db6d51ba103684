/*
 * Owns the root objects, searches the tree and drives the lifecycle of components. An attached
 * component gets its onCreate and onEnable at once, at the end of its creation batch, or when its
 * object becomes active; runFirstFrames later puts it into ticking_, which the three tick phases
 * walk. Removal has two stages: destroy marks and queues, and applyDestruction runs the last steps
 * and frees the objects. Lifecycle steps are game code that may change the tree, so the queues
 * hold Ref handles that are checked before use.
 */
#include "platform/scene/world.hpp"

#include "platform/failure.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
std::string describe(const Component& c, const char* step) {
    return c.object().name() + "." + c.typeName() + "." + step;
}

// Runs one lifecycle step of one component; a failure ends that step only.
template <class Step> void guardedStep(Component& c, const char* stepName, Step step) {
    try {
        step();
    } catch (...) {
        reportFailure(describe(c, stepName), std::current_exception());
    }
}

// Lists an object before its descendants. Callers can then run lifecycle steps over the flat list
// with no ObjectList alive, which listChanging would count as a walk.
void collectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) {
        collectSubtree(*child, out);
    }
}
} // namespace

World::World(Runtime& runtime) : runtime_(runtime) {}

World::~World() {
    destroyAll();
}

// Must be called before a child list changes (a null owner means the roots), so that a throw
// leaves the tree intact. The destruction paths pass mayFail as false and get a warning in debug
// builds too, as throwing there would leave the removal half done.
void World::listChanging(const SceneObject* owner, [[maybe_unused]] bool mayFail) {
    treeChanged();
    if ((owner ? owner->childWalks_ : rootWalks_) == 0) {
        return;
    }
    const std::string message =
        (owner ? "the children of '" + owner->name() + "'" : std::string("the world's roots")) +
        " changed while a loop over them (children() or roots()) was under way, which would "
        "invalidate it: collect the objects into a vector first and create, move or destroy after "
        "the loop";
#ifndef NDEBUG
    if (mayFail) {
        throw std::logic_error(message);
    }
#endif
    Log::warning(message);
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    listChanging(parent);
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    if (parent) {
        created.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return created;
}

void World::destroy(SceneObject& object) {
    if (object.destroyQueued_) {
        return;
    }
    // The whole subtree is marked, so searches skip it from now on, but only its top is queued.
    // Its components still tick until applyDestruction runs.
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    for (SceneObject* o : subtree) {
        o->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(&object);
    treeChanged();
}

SceneObject* World::findByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    // "/Menu/Play" loses its leading slash, then "Menu" is matched against the roots and "Play"
    // goes to findChild. The first unqueued root of that name decides; a second root with the same
    // name is not tried.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() == rootName && !root->destroyQueued()) {
            return slash == std::string_view::npos ? root.get()
                                                   : root->findChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

SceneObject* World::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        // Skipping an inactive object also skips its subtree, so testing activeSelf from the roots
        // down amounts to activeInHierarchy. The first match in depth-first order wins.
        if (found || !o.activeSelf() || o.destroyQueued()) {
            return;
        }
        if (o.name() == name) {
            found = &o;
            return;
        }
        for (const auto& child : o.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : roots_) {
        visit(visit, *root);
    }
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    auto visit = [&](auto& self, SceneObject& o) -> void {
        if (!o.activeSelf() || o.destroyQueued()) {
            return;
        }
        if (o.tag() == tag) {
            found.push_back(&o);
        }
        for (const auto& child : o.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : roots_) {
        visit(visit, *root);
    }
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::size_t World::objectCount() const {
    std::size_t count = 0;
    auto visit = [&](auto& self, const SceneObject& o) -> void {
        // Inactive objects and those queued for destruction count too.
        ++count;
        for (const auto& child : o.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : roots_) {
        visit(visit, *root);
    }
    return count;
}

void World::beginCreationBatch() {
    // Batches nest: componentAttached adds to the innermost one.
    creationBatches_.emplace_back();
}

void World::endCreationBatch() {
    if (creationBatches_.empty()) {
        throw std::logic_error("endCreationBatch without beginCreationBatch");
    }
    // Taken off the stack before any step runs, so components attached by an onCreate below go to
    // the enclosing batch or start at once, and never into the list being walked.
    std::vector<Ref<Component>> batch = std::move(creationBatches_.back());
    creationBatches_.pop_back();
    // All flags are cleared before the first onCreate, because that step may activate an object
    // whose components come later in the batch, and activationChanged skips those still waiting.
    // The created_ test below then prevents a second creation.
    for (auto& ref : batch) {
        if (Component* c = ref.getIfAlive()) {
            c->awaitingBatch_ = false;
        }
    }
    for (auto& ref : batch) {
        Component* c = ref.getIfAlive();
        // Components on inactive objects are left alone here; activationChanged creates them when
        // their object becomes active.
        if (c && !c->created_ && c->object().activeInHierarchy()) {
            createComponent(*c);
        }
    }
}

void World::abortCreationBatch(const std::vector<SceneObject*>& built) {
    if (creationBatches_.empty()) {
        throw std::logic_error("abortCreationBatch without beginCreationBatch");
    }
    std::vector<Ref<Component>> batch = std::move(creationBatches_.back());
    creationBatches_.pop_back();
    for (auto& ref : batch) {
        if (Component* c = ref.getIfAlive()) {
            c->awaitingBatch_ = false;
            // No onDestroy runs for these, since a component waiting in a batch has not had its
            // onCreate.
            c->destroyed_ = true;
        }
    }
    for (SceneObject* object : built) {
        std::vector<SceneObject*> subtree;
        collectSubtree(*object, subtree);
        for (SceneObject* o : subtree) {
            // Marked dead before the release below frees them, so that handles stop resolving
            // first.
            for (auto& c : o->components_) {
                c->markDead();
            }
            o->markDead();
        }
        std::unique_ptr<SceneObject> released = releaseFromParent(*object);
    }
}

void World::componentAttached(Component& component) {
    treeChanged();
    component.creationSerial_ = nextSerial_++;
    // runFirstFrames compares this with the current frame: a component made in frame 7 starts in
    // frame 8 at the earliest, one made before the first frame (0) in frame 1.
    component.createdInFrame_ = runtime_.clock().frame;
    if (!creationBatches_.empty()) {
        component.awaitingBatch_ = true;
        creationBatches_.back().emplace_back(&component);
        return;
    }
    if (component.object().activeInHierarchy()) {
        createComponent(component);
    }
}

void World::createComponent(Component& c) {
    // Set before the step, so that an activation change made inside onCreate does not create the
    // component again.
    c.created_ = true;
    awaitingFirstFrame_.emplace_back(&c);
    guardedStep(c, "onCreate", [&] { c.onCreate(); });
    if (c.isAlive() && !c.destroyed_) {
        enableComponent(c);
    }
}

void World::enableComponent(Component& c) {
    // enabledCalled_ pairs each onEnable with at most one onDisable, and is changed before the
    // step so that a nested call can't repeat it. The state is tested afresh because onCreate may
    // have disabled the component.
    if (!c.enabledCalled_ && c.created_ && c.isActiveAndEnabled()) {
        c.enabledCalled_ = true;
        guardedStep(c, "onEnable", [&] { c.onEnable(); });
    }
}

void World::disableComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guardedStep(c, "onDisable", [&] { c.onDisable(); });
    }
}

// Serves both hierarchy changes and setEnabled. A disabled component still gets its onCreate when
// its object first becomes active; onEnable then waits until it is enabled.
void World::activationChanged(SceneObject& object, bool nowActive) {
    // Index loop: a lifecycle step may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_ || c.awaitingBatch_) {
            continue;
        }
        if (nowActive && !c.created_) {
            createComponent(c);
        } else if (nowActive && c.enabled_) {
            enableComponent(c);
        } else if (!nowActive || !c.enabled_) {
            disableComponent(c);
        }
    }
}

void World::runFirstFrames() {
    const std::uint64_t frame = runtime_.clock().frame;
    // Fixed before the loop: components that an onFirstFrame adds belong to a later frame.
    const std::size_t count = awaitingFirstFrame_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = awaitingFirstFrame_[i].getIfAlive();
        if (!c || c->started_ || c->destroyed_ || c->createdInFrame_ >= frame ||
            !c->isActiveAndEnabled()) {
            continue;
        }
        c->started_ = true;
        // Keeps ticking_ sorted by tickOrder, then by serial. With entries (0, 5), (0, 9) and (10,
        // 2), a new (0, 7) goes between the first two.
        auto at = std::upper_bound(ticking_.begin(), ticking_.end(), c,
                                   [](const Component* a, const Component* b) {
                                       if (a->tickOrder() != b->tickOrder()) {
                                           return a->tickOrder() < b->tickOrder();
                                       }
                                       return a->creationSerial_ < b->creationSerial_;
                                   });
        ticking_.insert(at, c);
        guardedStep(*c, "onFirstFrame", [&] { c->onFirstFrame(); });
    }
    // Components that are inactive, disabled or too new stay in the list and are tried again next
    // frame.
    std::erase_if(awaitingFirstFrame_, [](const Ref<Component>& ref) {
        Component* c = ref.getIfAlive();
        return !c || c->started_ || c->destroyed_;
    });
}

template <class Step> void World::runTickPhase(Step step) {
    // Nothing joins the tick list during a tick phase (new components start in a later
    // frame), and destruction only clears entries, so plain indices stay valid.
    for (std::size_t i = 0; i < ticking_.size(); ++i) {
        Component* c = ticking_[i];
        if (c && c->isActiveAndEnabled()) {
            step(*c);
        }
    }
}

void World::runTicks() {
    runTickPhase([](Component& c) { guardedStep(c, "tick", [&] { c.tick(); }); });
}

void World::runLateTicks() {
    runTickPhase([](Component& c) { guardedStep(c, "lateTick", [&] { c.lateTick(); }); });
}

void World::runFixedTicks() {
    runTickPhase([](Component& c) { guardedStep(c, "fixedTick", [&] { c.fixedTick(); }); });
}

// Works in separate passes: all onDisable and onDestroy steps of the subtree run before anything
// is marked dead, so handles between its components still resolve during those steps. The memory
// is freed later, when applyDestruction drops the released object.
void World::destroySubtree(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    collectSubtree(object, subtree);
    treeChanged();
    for (SceneObject* o : subtree) {
        if (o->childWalks_ > 0) {
            listChanging(o, false);
        }
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) {
                continue;
            }
            runtime_.scheduler().stopAllOf(c);
            // A component that never had its onCreate gets neither onDisable nor onDestroy.
            if (c.created_) {
                disableComponent(c);
                guardedStep(c, "onDestroy", [&] { c.onDestroy(); });
            }
            // Sequences started by onDestroy end with the object too.
            runtime_.scheduler().stopAllOf(c);
            c.destroyed_ = true;
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            // Cleared rather than erased, which keeps the other indices in place; applyDestruction
            // removes the empty entries at the end.
            std::replace(ticking_.begin(), ticking_.end(), c.get(),
                         static_cast<Component*>(nullptr));
            c->markDead();
        }
        o->markDead();
    }
    tickingDirty_ = true;
}

void World::applyDestruction() {
    // onDestroy may destroy more objects; they go in the same pass.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<SceneObject>> queue;
        // Objects destroyed by an onDestroy land in the now empty destroyQueue_ for the next
        // round, instead of growing the vector being walked.
        queue.swap(destroyQueue_);
        for (auto& ref : queue) {
            SceneObject* object = ref.getIfAlive();
            // An entry may already have gone with an ancestor earlier in the queue.
            if (!object) {
                continue;
            }
            destroySubtree(*object);
            std::unique_ptr<SceneObject> released = releaseFromParent(*object, false);
        }
    }
    if (tickingDirty_) {
        std::erase(ticking_, nullptr);
        tickingDirty_ = false;
    }
}

void World::destroyUnkeptRoots() {
    for (const auto& root : roots_) {
        if (!root->keptAcrossLoads()) {
            // This only queues, so roots_ does not change under the loop.
            destroy(*root);
        }
    }
    applyDestruction();
}

void World::destroyAll() {
    // Objects made by onDestroy steps are destroyed as well; a few rounds always suffice.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        // The round limit keeps onDestroy steps that go on making roots from looping forever.
        // Roots left after it are freed by the clear below without lifecycle steps.
        for (const auto& root : roots_) {
            destroy(*root);
        }
        applyDestruction();
    }
    listChanging(nullptr, false);
    roots_.clear();
    ticking_.clear();
    awaitingFirstFrame_.clear();
}

void World::adoptRoot(std::unique_ptr<SceneObject> root) {
    listChanging(nullptr);
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

// Hands ownership to the caller: setParent passes it on to the new parent, while the destruction
// paths let it go out of scope, which frees the object and its subtree.
std::unique_ptr<SceneObject> World::releaseFromParent(SceneObject& object, bool mayFail) {
    listChanging(object.parent_, mayFail);
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<SceneObject> released = std::move(*it);
            siblings.erase(it);
            object.parent_ = nullptr;
            return released;
        }
    }
    throw std::logic_error("scene object '" + object.name() + "' is not where its parent says");
}

} // namespace engine
