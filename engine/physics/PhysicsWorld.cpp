// PhysicsWorld on Bullet. Two Bullet worlds share the collider shapes:
//  - the detection world (btCollisionWorld) holds one object per enabled collider, triggers
//    included, and finds every contact and answers every query. Its near callback applies our
//    pair rules (layers, "at least one rigid body", not the same body), so Bullet's default
//    filter groups, which keep kinematic and static objects apart, play no part. Its contact
//    manifolds are cleared before each pass, so no point survives from an earlier step.
//  - the dynamics world (btDiscreteDynamicsWorld) holds what moves or blocks bodies: static
//    non-trigger colliders, and one rigid body per Rigidbody whose shape is a compound of its
//    non-trigger colliders. It is only stepped while some dynamic body exists; kinematic bodies
//    hand it their pose only then, and it refreshes every bound itself when it steps.
// Shapes are resized in place (pointers stay valid for compounds and the broad phase).
// A step allocates nothing once its storage has grown (bench_physics counts it).
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float MIN_EXTENT = 1e-4f;            // smallest half extent / radius given to Bullet
constexpr float BOX_MARGIN = 0.04f;            // Bullet's usual margin, shrunk for thin boxes
constexpr float TOUCH_TOLERANCE = 1e-5f;       // faces this far into each other only touch
constexpr float RESTING_SLOP = 0.005f;         // a dynamic body this close still touches
constexpr float QUERY_TOUCH_TOLERANCE = 1e-5f;  // queries count touching shapes

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1, float eps) {
    const glm::vec3 d = p0 - p1;
    if (std::abs(d.x) > eps || std::abs(d.y) > eps || std::abs(d.z) > eps) return false;
    return std::abs(glm::dot(q0, q1)) >= 1.0f - eps;
}

bool LayerInMask(int layer, int mask) {
    return ((static_cast<uint32_t>(mask) >> layer) & 1u) != 0;
}

// An object's layer as the world uses it: layers outside 0..31 count as layer 0.
int LayerOrZero(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT ? layer : 0;
}

}  // namespace

namespace detail {

struct BodyProxy;

struct ColliderProxy {
    // What every sync reads first, together (statics read nothing else).
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, for the life of the registration
    GameObject* object = nullptr;
    uint32_t transformRevision = 0;  // of the transform when the pose was last checked
    int layer = 0;
    bool trigger = false;
    bool placed = false;
    bool inDynamics = false;
    bool warnedLayer = false;
    BodyProxy* body = nullptr;  // attached rigid body, as of the last sync
    BodyProxy* heldBy = nullptr;  // the body whose compound holds this shape (as of the last step)
    glm::vec3 center{0.0f};     // what the shape and pose were computed from
    glm::vec3 localSize{-1.0f};
    size_t index = 0;  // slot in Impl::colliders
    glm::mat4 matrix{0.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 dims{-1.0f};       // applied half extents, or (radius, 0, 0)
    glm::vec3 lossyScale{0.0f};  // of the transform when dims were computed
    uint32_t shapeRevision = 0;
    Collider::ShapeKind kind = Collider::ShapeKind::Box;
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject detect;   // in the detection world; user index: layer, user index 2: body token or 0
    btCollisionObject blocker;  // in the dynamics world while a static non-trigger
};

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    uint32_t token = 0;  // unique per registration; its colliders' detection objects carry it
    size_t index = 0;    // slot in Impl::bodies
    btCompoundShape compound{false, 0};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // compound children, in order
    std::vector<uint32_t> childRevisions;
    std::vector<ColliderProxy*> nextChildren;  // gathered during the collider sync
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0.0f;
    bool placed = false;
    glm::vec3 position{0.0f};  // pose at the end of the last step
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat rawRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the transform's, before normalising
    glm::vec3 pointVelocity{0.0f};                  // velocity reported with contacts
    // A kinematic body's pose is handed to Bullet only when the dynamics world steps (nothing
    // else reads it): the pose of the step before (when placed then) and whether the compound's
    // children must follow their colliders.
    bool fromPlaced = false;
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool childrenMoved = false;

    bool IsDynamic() const { return inWorld && !kinematic; }
};

}  // namespace detail

using detail::BodyProxy;
using detail::ColliderProxy;

// A collision dispatcher that knows its world, for the near callbacks.
struct FilteringDispatcher : btCollisionDispatcher {
    FilteringDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner)
        : btCollisionDispatcher(config), impl(owner) {}
    PhysicsWorld::Impl* impl;
};

struct PhysicsWorld::Impl {
    explicit Impl(engine::Engine& e) : engine(e) {
        detectPairs.SetBroadphase(&detectBroadphase);
        // Pairs are found when the world steps, not as each collider joins: thousands of copies
        // laid on top of each other (a pattern being made, a level loading) cost no pair until
        // the first step, and nothing at all in a world that never steps.
        detectBroadphase.m_deferedcollide = true;
        dynPairs.SetBroadphase(&dynBroadphase);
        detectWorld.setForceUpdateAllAabbs(false);
        detectDispatcher.setNearCallback(&DetectNearCallback);
        dynDispatcher.setNearCallback(&DynamicsNearCallback);
        dynWorld.setGravity(ToBt(gravity));
        std::fill(std::begin(ignore), std::end(ignore), 0u);
    }
    ~Impl();

    engine::Engine& engine;
    btDefaultCollisionConfiguration config{BulletMemory::ConstructionInfo()};
    FilteringDispatcher detectDispatcher{&config, this};
    PairCache detectPairs;  // before the broad phases that use them (they outlive them)
    PairCache dynPairs;
    btDbvtBroadphase detectBroadphase{&detectPairs};
    btCollisionWorld detectWorld{&detectDispatcher, &detectBroadphase, &config};
    FilteringDispatcher dynDispatcher{&config, this};
    btDbvtBroadphase dynBroadphase{&dynPairs};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynWorld{&dynDispatcher, &dynBroadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::unordered_map<const GameObject*, BodyProxy*> bodyOfObject;  // first registered body per object
    ContactTracker contacts;
    uint32_t ignore[PhysicsWorld::LAYER_COUNT];  // bit b of ignore[a]: layers a and b ignore each other
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    uint64_t nextSerial = 1;
    // Colliders added since the broad phases' trees were last rebuilt balanced (see Balance).
    size_t addedSinceBalance = 0;
    uint64_t bodiesVersion = 1;  // changes whenever a rigid body joins or leaves
    size_t pendingMoves = 0;     // MovePosition / MoveRotation calls since the last step
    uint32_t nextBodyToken = 1;
    // The engine's structure version and bodiesVersion when every collider's body was last looked up.
    uint64_t linkedStructure = 0;
    uint64_t linkedBodies = 0;
    uint64_t layersSeen = 0;  // GameObject::LayerRevision() when every collider's layer was last read

    bool LayersCollide(int a, int b) const { return ((ignore[a] >> b) & 1u) == 0; }
    bool ShouldPair(const ColliderProxy& a, const ColliderProxy& b) const {
        if (!a.body && !b.body) return false;
        if (a.body == b.body) return false;
        return LayersCollide(a.layer, b.layer);
    }
    static bool Accepts(const ColliderProxy& p, int mask, QueryTriggerInteraction triggers) {
        if (p.trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        return LayerInMask(p.layer, mask);
    }

    static void DetectNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info);
    static void DynamicsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info);

    BodyProxy* FindBody(const GameObject* go) const;
    // Step: everything, and the collider joins its body's compound. Query: shape, pose, layer
    // and trigger flag only (what queries read).
    enum class SyncMode { Step, Query };
    // relink: look the attached rigid body up again (Step only); relayer: read the layer again.
    void SyncCollider(ColliderProxy& p, SyncMode mode, bool relink, bool relayer);
    // resized: the collider's own size changed (or it was never placed).
    void SyncShapeAndPose(ColliderProxy& p, bool resized);
    void PlaceCollider(ColliderProxy& p, bool force);
    void SyncColliders(SyncMode mode);
    void ApplyMoves();
    void SyncBodies(float dt);
    void RebuildBody(BodyProxy& b, const btTransform& pose);
    // Moves the compound's children to their colliders' poses relative to the body at `pose`.
    void FollowChildren(BodyProxy& b, const btTransform& pose);
    // Hands a kinematic body's pose of this step to Bullet (before the dynamics world steps).
    void PlaceKinematic(BodyProxy& b);
    bool StepDynamics(float dt);
    // Runs the narrow phase and gathers this step's overlaps into `overlaps` and `points`.
    void Detect();
    // The step's overlaps and their points (storage kept from step to step).
    std::vector<ContactOverlap> overlaps;
    std::vector<ContactPoint> points;
    std::vector<Collider*> Overlap(btConvexShape& shape, const btTransform& pose, int mask,
                                   QueryTriggerInteraction triggers);
    void DropFromCompounds(ColliderProxy& p);
    // Before a removal: colliders added one after another along a line can make the broad
    // phase's tree a chain as deep as it is long, which every removal and bounds look-up walks
    // (Bullet evens it out a little at each step, and a teardown takes no step). After more than
    // a few additions the trees are rebuilt balanced once (n log n), so removing them all costs
    // log n each instead of n.
    void Balance();

    // The non-allocating queries: hits gathered into queryScratch (its storage kept between calls).
    std::vector<ColliderProxy*> queryScratch;
    int OverlapInto(btConvexShape& shape, const btTransform& pose, int mask, QueryTriggerInteraction triggers,
                    std::span<Collider*> results);
};

PhysicsWorld::Impl::~Impl() {
    contacts.Clear();
    for (auto& b : bodies) {
        if (b->inWorld) dynWorld.removeRigidBody(b->body.get());
        b->rigidbody->_proxy = nullptr;
        b->rigidbody->_world = nullptr;
    }
    for (auto& p : colliders) {
        detectWorld.removeCollisionObject(&p->detect);
        if (p->inDynamics) dynWorld.removeCollisionObject(&p->blocker);
        p->collider->_proxy = nullptr;
        p->collider->_world = nullptr;
        p->collider->_serial = 0;
    }
    bodies.clear();
    colliders.clear();
}

void PhysicsWorld::Impl::DetectNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                            const btDispatcherInfo& info) {
    // ShouldPair on what the detection objects carry (their layer and their body's token): no
    // look at the proxies.
    auto& d = static_cast<FilteringDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const int bodyA = a->getUserIndex2(), bodyB = b->getUserIndex2();
    if (bodyA == bodyB) return;  // neither has a body, or the same body
    if (!d.impl->LayersCollide(a->getUserIndex(), b->getUserIndex())) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void PhysicsWorld::Impl::DynamicsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                              const btDispatcherInfo& info) {
    // Objects of the dynamics world carry their object's layer in the user index.
    auto& d = static_cast<FilteringDispatcher&>(dispatcher);
    const int la = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserIndex();
    const int lb = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserIndex();
    if (!d.impl->LayersCollide(la, lb)) {
        // Ignored now: a contact kept from earlier steps must not hold the bodies any longer.
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

BodyProxy* PhysicsWorld::Impl::FindBody(const GameObject* go) const {
    if (bodyOfObject.empty()) return nullptr;
    for (; go; go = go->Parent())
        if (auto it = bodyOfObject.find(go); it != bodyOfObject.end()) return it->second;
    return nullptr;
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p, SyncMode mode, bool relink, bool relayer) {
    Collider& c = *p.collider;
    if (relayer) {
        const int objectLayer = p.object->Layer();
        const int layer = LayerOrZero(objectLayer);
        if (layer != objectLayer && !p.warnedLayer) {
            Log::Warning(
                fmt::format("Collider on '{}' has layer {}: layers are 0 to 31; it counts as layer 0",
                            p.object->Name(), objectLayer));
            p.warnedLayer = true;
        }
        if (layer != p.layer) {
            p.layer = layer;
            p.detect.setUserIndex(layer);  // what the near callbacks pair by
            p.blocker.setUserIndex(layer);
        }
    }
    p.trigger = c.isTrigger;

    // The transform's revision says whether it may have moved; the matrix whether it did.
    const Transform& t = *p.transform;
    const glm::vec3 localSize = c.LocalSize();
    if (!p.placed || t.Revision() != p.transformRevision || c.center != p.center ||
        localSize != p.localSize) {
        const glm::mat4& matrix = t.LocalToWorldMatrix();
        p.transformRevision = t.Revision();  // read clean: any later change bumps it
        if (!p.placed || matrix != p.matrix || c.center != p.center || localSize != p.localSize) {
            const bool resized = !p.placed || localSize != p.localSize;
            p.matrix = matrix;
            p.center = c.center;
            p.localSize = localSize;
            SyncShapeAndPose(p, resized);
        }
    }
    if (mode == SyncMode::Query) return;

    if (relink) {
        p.body = FindBody(p.object);
        p.detect.setUserIndex2(p.body ? static_cast<int>(p.body->token) : 0);
    }
    const bool wantBlocker = !p.trigger && !p.body;
    if (wantBlocker != p.inDynamics) {
        if (wantBlocker) {
            p.blocker.setWorldTransform(ToBt(p.position, p.rotation));
            dynWorld.addCollisionObject(&p.blocker, btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            dynWorld.removeCollisionObject(&p.blocker);
        }
        p.inDynamics = wantBlocker;
    }
    if (p.body && !p.trigger) p.body->nextChildren.push_back(&p);
}

void PhysicsWorld::Impl::SyncShapeAndPose(ColliderProxy& p, bool resized) {
    // The shape follows from the size and the lossy scale only: a move keeps it.
    const glm::vec3 scale = p.transform->LossyScale();
    if (!resized && scale == p.lossyScale) {
        PlaceCollider(p, false);
        return;
    }
    p.lossyScale = scale;
    const Collider::WorldShape s = p.collider->ComputeWorldShape();
    glm::vec3 dims = s.kind == Collider::ShapeKind::Box
                         ? glm::max(s.halfExtents, glm::vec3(MIN_EXTENT))
                         : glm::vec3(std::max(s.radius, MIN_EXTENT), 0.0f, 0.0f);
    if (!std::isfinite(dims.x) || !std::isfinite(dims.y) || !std::isfinite(dims.z))
        dims = glm::vec3(MIN_EXTENT, 0, 0);
    bool shapeChanged = false;
    if (dims != p.dims) {
        if (p.kind == Collider::ShapeKind::Box) {
            auto* box = static_cast<btBoxShape*>(p.shape.get());
            const float margin = std::min(BOX_MARGIN, 0.2f * std::min({dims.x, dims.y, dims.z}));
            box->setMargin(margin);
            box->setImplicitShapeDimensions(ToBt(dims) - btVector3(margin, margin, margin));
        } else {
            static_cast<btSphereShape*>(p.shape.get())->setUnscaledRadius(dims.x);
        }
        p.dims = dims;
        ++p.shapeRevision;
        shapeChanged = true;
    }
    PlaceCollider(p, shapeChanged);
}

void PhysicsWorld::Impl::PlaceCollider(ColliderProxy& p, bool force) {
    const Transform& t = *p.transform;
    const glm::vec3 position = t.TransformPoint(p.collider->center);
    const glm::quat rotation = t.Rotation();
    const bool turned = !p.placed || rotation != p.rotation;
    if (!force && !turned && position == p.position) return;
    p.position = position;
    p.rotation = rotation;
    p.placed = true;
    btTransform pose = p.detect.getWorldTransform();
    if (turned)
        pose = ToBt(position, rotation);
    else
        pose.setOrigin(ToBt(position));  // the same rotation gives the same basis
    p.detect.setWorldTransform(pose);
    // Not yet in the broad phase while AddCollider places it: the insertion reads the pose.
    if (p.detect.getBroadphaseHandle()) detectWorld.updateSingleAabb(&p.detect);
    // The dynamics world refreshes every bound itself when it steps (and nothing else reads it).
    if (p.inDynamics) p.blocker.setWorldTransform(pose);
}

void PhysicsWorld::Impl::SyncColliders(SyncMode mode) {
    // A collider's rigid body only changes with the hierarchy or the set of registered bodies.
    const uint64_t structure = engine.StructureVersion();
    const bool relink =
        mode == SyncMode::Step && (structure != linkedStructure || bodiesVersion != linkedBodies);
    const uint64_t layers = GameObject::LayerRevision();
    const bool relayer = layers != layersSeen;  // layers only change with some object's layer
    for (auto& p : colliders) SyncCollider(*p, mode, relink, relayer);
    layersSeen = layers;
    if (relink) {
        linkedStructure = structure;
        linkedBodies = bodiesVersion;
    }
}

void PhysicsWorld::Impl::ApplyMoves() {
    if (pendingMoves == 0) return;
    pendingMoves = 0;
    for (auto& b : bodies) {
        Rigidbody& rb = *b->rigidbody;
        Transform& t = *rb.transform();
        if (rb._hasMovePosition) t.SetPosition(rb._movePosition);
        if (rb._hasMoveRotation) t.SetRotation(rb._moveRotation);
        rb._hasMovePosition = rb._hasMoveRotation = false;
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b, const btTransform& pose) {
    Rigidbody& rb = *b.rigidbody;
    if (b.inWorld) dynWorld.removeRigidBody(b.body.get());
    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    const btTransform inverse = pose.inverse();
    for (ColliderProxy* c : b.children)
        b.compound.addChildShape(inverse * ToBt(c->position, c->rotation), c->shape.get());
    btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&b.empty) : &b.compound;

    const float mass = std::max(rb.mass, 1e-4f);
    b.kinematic = rb.isKinematic;
    b.mass = mass;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (b.children.empty())
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a small ball's
        else
            b.compound.calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setUserIndex(LayerOrZero(rb.gameObject()->Layer()));
    dynWorld.addRigidBody(b.body.get());
    b.inWorld = true;
}

void PhysicsWorld::Impl::SyncBodies(float dt) {
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        // The children gathered this step, compared in place: no per-body lists each step.
        std::vector<ColliderProxy*>& children = b.nextChildren;
        bool revisionsChanged = children.size() != b.childRevisions.size();
        for (size_t i = 0; !revisionsChanged && i < children.size(); ++i)
            revisionsChanged = children[i]->shapeRevision != b.childRevisions[i];

        const Transform& t = *rb.transform();
        const glm::vec3 position = t.Position();
        const glm::quat turn = t.Rotation();
        const glm::quat rotation = b.placed && turn == b.rawRotation ? b.rotation : glm::normalize(turn);
        b.rawRotation = turn;
        const bool rebuild = !b.inWorld || rb.isKinematic != b.kinematic || children != b.children ||
                             revisionsChanged || (!rb.isKinematic && std::max(rb.mass, 1e-4f) != b.mass);
        if (rebuild) {
            b.children.swap(children);
            b.childRevisions.clear();
            for (ColliderProxy* c : children)  // the old ones, unless another body took them already
                if (c->heldBy == &b) c->heldBy = nullptr;
            for (ColliderProxy* c : b.children) {
                b.childRevisions.push_back(c->shapeRevision);
                c->heldBy = &b;
            }
        }
        children.clear();  // empty for the next gather, its storage kept
        if (rebuild) RebuildBody(b, ToBt(position, rotation));
        btRigidBody& body = *b.body;

        if (b.kinematic) {
            b.pointVelocity = b.placed && dt > 0 ? (position - b.position) / dt : glm::vec3(0.0f);
            b.fromPlaced = b.placed;
            b.fromPosition = b.position;
            b.fromRotation = b.rotation;
            b.childrenMoved = !rebuild && !b.children.empty();
            rb._pendingForce = rb._pendingVelocityChange = glm::vec3(0.0f);
        } else {
            body.setUserIndex(LayerOrZero(rb.gameObject()->Layer()));
            const btTransform pose = ToBt(position, rotation);
            if (!rebuild && !b.children.empty()) FollowChildren(b, pose);
            if (!b.placed || !SamePose(position, rotation, b.position, b.rotation, 1e-5f)) {
                body.setWorldTransform(pose);  // teleported by game code (or first placement)
                body.setInterpolationWorldTransform(pose);
            }
            body.setLinearVelocity(ToBt(rb.velocity + rb._pendingVelocityChange));
            body.setAngularVelocity(ToBt(rb.angularVelocity));
            body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
            body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
            const int k = rb.constraints;
            body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1,
                                           k & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1,
                                            k & FreezeRotationZ ? 0 : 1));
            body.clearForces();
            body.applyCentralForce(ToBt(rb._pendingForce));
            rb._pendingForce = rb._pendingVelocityChange = glm::vec3(0.0f);
        }
        b.position = position;
        b.rotation = rotation;
        b.placed = true;
    }
}

void PhysicsWorld::Impl::FollowChildren(BodyProxy& b, const btTransform& pose) {
    // Children may move relative to the body (animated child objects); a child whose offset is
    // unchanged is left alone.
    const btTransform inverse = pose.inverse();
    const int n = static_cast<int>(b.children.size());
    int last = -1;
    for (int i = 0; i < n; ++i) {
        const ColliderProxy& c = *b.children[i];
        const btTransform offset = inverse * ToBt(c.position, c.rotation);
        if (!(offset == b.compound.getChildTransform(i))) last = i;
    }
    for (int i = 0; i <= last; ++i) {
        const ColliderProxy& c = *b.children[i];
        b.compound.updateChildTransform(i, inverse * ToBt(c.position, c.rotation), i == last);
    }
}

void PhysicsWorld::Impl::PlaceKinematic(BodyProxy& b) {
    const btTransform pose = ToBt(b.position, b.rotation);
    if (b.childrenMoved) FollowChildren(b, pose);
    b.childrenMoved = false;
    // The solver takes a kinematic body's velocity from the move between these two.
    b.body->setInterpolationWorldTransform(b.fromPlaced ? ToBt(b.fromPosition, b.fromRotation) : pose);
    b.body->setWorldTransform(pose);
    b.body->setUserIndex(LayerOrZero(b.rigidbody->gameObject()->Layer()));
}

bool PhysicsWorld::Impl::StepDynamics(float dt) {
    bool anyDynamic = false;
    for (auto& b : bodies) anyDynamic = anyDynamic || b->IsDynamic();
    if (!anyDynamic) return false;
    for (auto& b : bodies)
        if (b->inWorld && b->kinematic) PlaceKinematic(*b);
    dynWorld.stepSimulation(dt, 0, dt);
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (!b.IsDynamic()) continue;
        Rigidbody& rb = *b.rigidbody;
        const btTransform& pose = b.body->getWorldTransform();
        Transform& t = *rb.transform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), glm::normalize(ToGlm(pose.getRotation())));
        b.position = t.Position();
        b.rawRotation = t.Rotation();
        b.rotation = glm::normalize(b.rawRotation);
        rb.velocity = ToGlm(b.body->getLinearVelocity());
        rb.angularVelocity = ToGlm(b.body->getAngularVelocity());
        b.pointVelocity = rb.velocity;
    }
    return true;
}

void PhysicsWorld::Impl::Detect() {
    // Fresh points only: the detection world has no solver that would need them to persist.
    for (int i = 0; i < detectDispatcher.getNumManifolds(); ++i)
        detectDispatcher.getManifoldByIndexInternal(i)->clearManifold();
    detectWorld.computeOverlappingPairs();
    detectDispatcher.dispatchAllCollisionPairs(detectBroadphase.getOverlappingPairCache(),
                                               detectWorld.getDispatchInfo(), &detectDispatcher);
    overlaps.clear();
    points.clear();
    const int n = detectDispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = detectDispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* a = static_cast<ColliderProxy*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderProxy*>(m->getBody1()->getUserPointer());
        if (!a || !b || !ShouldPair(*a, *b)) continue;
        const bool trigger = a->trigger || b->trigger;
        const bool resting =
            !trigger && ((a->body && a->body->IsDynamic()) || (b->body && b->body->IsDynamic()));
        const float limit = resting ? RESTING_SLOP : -TOUCH_TOLERANCE;
        const size_t first = points.size();
        bool overlapping = false;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (!(pt.getDistance() < limit)) continue;
            overlapping = true;
            if (trigger) break;  // a trigger contact carries no geometry
            ContactPoint cp;
            cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = ToGlm(pt.m_normalWorldOnB);  // from b towards a
            cp.separation = pt.getDistance();
            points.push_back(cp);
        }
        if (!overlapping) continue;
        ContactOverlap& o = overlaps.emplace_back();
        o.a = a->collider;
        o.b = b->collider;
        o.trigger = trigger;
        o.firstPoint = static_cast<uint32_t>(first);
        o.pointCount = static_cast<uint32_t>(points.size() - first);
        o.velocityA = a->body ? a->body->pointVelocity : glm::vec3(0.0f);
        o.velocityB = b->body ? b->body->pointVelocity : glm::vec3(0.0f);
    }
}

std::vector<Collider*> PhysicsWorld::Impl::Overlap(btConvexShape& shape, const btTransform& pose, int mask,
                                                   QueryTriggerInteraction triggers) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
        int mask = ALL_LAYERS;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
        std::vector<ColliderProxy*> hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = static_cast<ColliderProxy*>(
                static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            return p && Impl::Accepts(*p, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > QUERY_TOUCH_TOLERANCE) return 0;
            const btCollisionObject* other =
                w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
            if (auto* p = static_cast<ColliderProxy*>(other->getUserPointer())) hits.push_back(p);
            return 0;
        }
    };
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(pose);
    Callback cb;
    cb.query = &object;
    cb.mask = mask;
    cb.triggers = triggers;
    detectWorld.contactTest(&object, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const ColliderProxy* x, const ColliderProxy* y) {
        return x->collider->PhysicsSerial() < y->collider->PhysicsSerial();
    });
    cb.hits.erase(std::unique(cb.hits.begin(), cb.hits.end()), cb.hits.end());
    std::vector<Collider*> out;
    out.reserve(cb.hits.size());
    for (ColliderProxy* p : cb.hits) out.push_back(p->collider);
    return out;
}

int PhysicsWorld::Impl::OverlapInto(btConvexShape& shape, const btTransform& pose, int mask,
                                    QueryTriggerInteraction triggers, std::span<Collider*> results) {
    struct Callback : btCollisionWorld::ContactResultCallback {
        explicit Callback(std::vector<ColliderProxy*>& out) : hits(out) {}
        const btCollisionObject* query = nullptr;
        int mask = ALL_LAYERS;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
        std::vector<ColliderProxy*>& hits;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = static_cast<ColliderProxy*>(
                static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            return p && Impl::Accepts(*p, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > QUERY_TOUCH_TOLERANCE) return 0;
            const btCollisionObject* other =
                w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
            if (auto* p = static_cast<ColliderProxy*>(other->getUserPointer())) hits.push_back(p);
            return 0;
        }
    };
    queryScratch.clear();
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(pose);
    Callback cb(queryScratch);
    cb.query = &object;
    cb.mask = mask;
    cb.triggers = triggers;
    detectWorld.contactTest(&object, cb);
    std::sort(queryScratch.begin(), queryScratch.end(), [](const ColliderProxy* x, const ColliderProxy* y) {
        return x->collider->PhysicsSerial() < y->collider->PhysicsSerial();
    });
    queryScratch.erase(std::unique(queryScratch.begin(), queryScratch.end()), queryScratch.end());
    const size_t n = std::min(queryScratch.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = queryScratch[i]->collider;
    return static_cast<int>(n);
}

void PhysicsWorld::Impl::Balance() {
    if (addedSinceBalance < 64) return;
    detectBroadphase.optimize();
    dynBroadphase.optimize();
    addedSinceBalance = 0;
}

void PhysicsWorld::Impl::DropFromCompounds(ColliderProxy& p) {
    // A body's compound must not keep a shape that is about to be deleted; the body is rebuilt at
    // the next step because its child list no longer matches. Only the body that holds it is
    // looked at (removing every collider of a world costs no walk over every body each).
    if (BodyProxy* b = p.heldBy; b && std::find(b->children.begin(), b->children.end(), &p) != b->children.end()) {
        p.heldBy = nullptr;
        auto it = std::find(b->children.begin(), b->children.end(), &p);
        b->compound.removeChildShape(p.shape.get());
        b->childRevisions.erase(b->childRevisions.begin() + (it - b->children.begin()));
        b->children.erase(it);
        if (b->children.empty() && b->body) {
            if (b->inWorld) dynWorld.removeRigidBody(b->body.get());
            b->inWorld = false;  // re-added with the empty shape at the next step
        }
    }
    if (p.body) {  // gathered only between the collider sync and the bodies' (empty otherwise)
        auto& next = p.body->nextChildren;
        next.erase(std::remove(next.begin(), next.end(), &p), next.end());
    }
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(engine::Engine& engine) : _impl(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    Impl& w = *_impl;
    w.ApplyMoves();
    w.SyncColliders(Impl::SyncMode::Step);
    w.SyncBodies(fixedDeltaTime);
    if (w.StepDynamics(fixedDeltaTime)) {
        for (auto& p : w.colliders)
            if (p->body && p->body->IsDynamic()) w.PlaceCollider(*p, false);
    }
    w.Detect();
    w.contacts.Publish(w.overlaps, w.points);
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncColliders(Impl::SyncMode::Query);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           int layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const float distance = std::min(maxDistance, MAX_RAY_DISTANCE);
    const glm::vec3 dir = direction / length;
    const glm::vec3 end = origin + dir * distance;

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
        int mask = ALL_LAYERS;
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* p = static_cast<ColliderProxy*>(
                static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
            return p && Impl::Accepts(*p, mask, triggers);
        }
    };
    Callback cb(ToBt(origin), ToBt(end));
    cb.mask = layerMask;
    cb.triggers = triggers;
    _impl->detectWorld.rayTest(ToBt(origin), ToBt(end), cb);
    if (!cb.hasHit()) return false;
    auto* p = static_cast<ColliderProxy*>(cb.m_collisionObject->getUserPointer());
    if (!p) return false;
    hit.collider = p->collider;
    hit.rigidbody = FindRigidbody(p->collider->gameObject());
    hit.point = ToGlm(cb.m_hitPointWorld);
    glm::vec3 normal = ToGlm(cb.m_hitNormalWorld);
    const float nl = glm::length(normal);
    hit.normal = nl > 0.0f ? normal / nl : -dir;
    hit.distance = glm::length(hit.point - origin);
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return {};
    SyncTransforms();
    btSphereShape sphere(std::max(radius, MIN_EXTENT));
    return _impl->Overlap(sphere, ToBt(center, glm::quat(1, 0, 0, 0)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, int layerMask,
                                                QueryTriggerInteraction triggers) {
    const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(MIN_EXTENT));
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z)) return {};
    SyncTransforms();
    btBoxShape box(ToBt(h));
    const float margin = std::min(BOX_MARGIN, 0.2f * std::min({h.x, h.y, h.z}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBt(h) - btVector3(margin, margin, margin));
    return _impl->Overlap(box, ToBt(center, rotation), layerMask, triggers);
}

int PhysicsWorld::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                        int layerMask, QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f) || !std::isfinite(radius) || results.empty()) return 0;
    SyncTransforms();
    btSphereShape sphere(std::max(radius, MIN_EXTENT));
    return _impl->OverlapInto(sphere, ToBt(center, glm::quat(1, 0, 0, 0)), layerMask, triggers, results);
}

int PhysicsWorld::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                     const glm::quat& rotation, std::span<Collider*> results, int layerMask,
                                     QueryTriggerInteraction triggers) {
    const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(MIN_EXTENT));
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z) || results.empty()) return 0;
    SyncTransforms();
    btBoxShape box(ToBt(h));
    const float margin = std::min(BOX_MARGIN, 0.2f * std::min({h.x, h.y, h.z}));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBt(h) - btVector3(margin, margin, margin));
    return _impl->OverlapInto(box, ToBt(center, rotation), layerMask, triggers, results);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) {
        Log::Error(fmt::format("IgnoreLayerCollision({}, {}): layer numbers must be between 0 and 31", a, b));
        return;
    }
    if (ignore) {
        _impl->ignore[a] |= 1u << b;
        _impl->ignore[b] |= 1u << a;
    } else {
        _impl->ignore[a] &= ~(1u << b);
        _impl->ignore[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
    return !_impl->LayersCollide(a, b);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->gravity = gravity;
    _impl->dynWorld.setGravity(ToBt(gravity));
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

Rigidbody* PhysicsWorld::FindRigidbody(const GameObject* object) const {
    BodyProxy* b = _impl->FindBody(object);
    return b ? b->rigidbody : nullptr;
}

void PhysicsWorld::NoteMove() {
    ++_impl->pendingMoves;
}

size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}
size_t PhysicsWorld::RigidbodyCount() const {
    return _impl->bodies.size();
}
void PhysicsWorld::HashState(StateHasher& hasher) const {
    hasher.AddInt(static_cast<int64_t>(_impl->bodies.size()));
    for (const auto& body : _impl->bodies) {
        if (!body->rigidbody) continue;
        hasher.AddVec3(body->rigidbody->velocity);
        hasher.AddVec3(body->rigidbody->angularVelocity);
    }
    hasher.AddInt(static_cast<int64_t>(_impl->colliders.size()));
    hasher.AddInt(static_cast<int64_t>(_impl->contacts.Count()));
}

size_t PhysicsWorld::ContactCount() const {
    return _impl->contacts.Count();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._proxy) return;
    Impl& w = *_impl;
    auto proxy = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *proxy;
    p.collider = &collider;
    p.transform = collider.transform();
    p.object = collider.gameObject();
    p.kind = collider.Kind();
    if (p.kind == Collider::ShapeKind::Box)
        p.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    else
        p.shape = std::make_unique<btSphereShape>(0.5f);
    p.detect.setCollisionShape(p.shape.get());
    p.detect.setUserPointer(&p);
    p.detect.setActivationState(DISABLE_DEACTIVATION);
    p.blocker.setCollisionShape(p.shape.get());
    p.blocker.setUserPointer(&p);
    p.index = w.colliders.size();
    collider._proxy = &p;
    collider._world = this;
    collider._serial = w.nextSerial++;
    w.colliders.push_back(std::move(proxy));
    p.layer = -1;  // read now, whatever the layers seen so far
    // Shape and pose first, so the broad phase takes the collider in where it is: inserted at the
    // origin, each new one would pair with every collider near there (quadratic when many are
    // added at once, as a scene loads).
    w.SyncCollider(p, Impl::SyncMode::Query, false, true);
    w.detectWorld.addCollisionObject(&p.detect);
    ++w.addedSinceBalance;
    p.body = w.FindBody(collider.gameObject());
    p.detect.setUserIndex2(p.body ? static_cast<int>(p.body->token) : 0);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* p = collider._proxy;
    if (!p) return;
    const uint64_t serial = collider._serial;
    const bool touching = collider._contacts > 0;
    ForgetCollider(collider);
    // After the collider left the world: the callbacks may query or change it.
    _impl->contacts.EndContactsOf(serial, touching);
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    ColliderProxy* p = collider._proxy;
    if (!p) return;
    Impl& w = *_impl;
    w.Balance();
    w.detectWorld.removeCollisionObject(&p->detect);
    if (p->inDynamics) w.dynWorld.removeCollisionObject(&p->blocker);
    w.DropFromCompounds(*p);
    collider._proxy = nullptr;
    collider._world = nullptr;
    collider._serial = 0;
    const size_t index = p->index;
    if (index + 1 != w.colliders.size()) {
        std::swap(w.colliders[index], w.colliders.back());
        w.colliders[index]->index = index;
    }
    w.colliders.pop_back();
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
    if (body._proxy) return;
    Impl& w = *_impl;
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rigidbody = &body;
    proxy->index = w.bodies.size();
    body._proxy = proxy.get();
    body._world = this;
    ++w.bodiesVersion;
    proxy->token = w.nextBodyToken++;
    if (body._hasMovePosition || body._hasMoveRotation) ++w.pendingMoves;
    w.bodyOfObject.try_emplace(body.gameObject(), proxy.get());
    w.bodies.push_back(std::move(proxy));
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
    ForgetRigidbody(body);
}

void PhysicsWorld::ForgetRigidbody(Rigidbody& body) {
    BodyProxy* b = body._proxy;
    if (!b) return;
    Impl& w = *_impl;
    if (b->inWorld) w.dynWorld.removeRigidBody(b->body.get());
    ++w.bodiesVersion;
    for (ColliderProxy* c : b->children)
        if (c->heldBy == b) c->heldBy = nullptr;
    for (auto& p : w.colliders)
        if (p->body == b) {
            p->body = nullptr;  // static until the next sync finds another body
            p->detect.setUserIndex2(0);
        }
    if (auto it = w.bodyOfObject.find(body.gameObject()); it != w.bodyOfObject.end() && it->second == b) {
        w.bodyOfObject.erase(it);
        for (auto& other : w.bodies)  // another enabled body on the same object takes over
            if (other.get() != b && other->rigidbody->gameObject() == body.gameObject()) {
                w.bodyOfObject.emplace(body.gameObject(), other.get());
                break;
            }
    }
    body._proxy = nullptr;
    body._world = nullptr;
    const size_t index = b->index;
    if (index + 1 != w.bodies.size()) {
        std::swap(w.bodies[index], w.bodies.back());
        w.bodies[index]->index = index;
    }
    w.bodies.pop_back();
}

}  // namespace engine
