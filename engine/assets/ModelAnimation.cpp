/*
 * Plays a model's clips by writing local positions, rotations and scales to the transforms below
 * its object. Play picks a clip and has Bind match channels to transforms, once; from then on each
 * Update advances the time, has Evaluate fill a pose, mixes in a second pose for a fade or blend,
 * and hands the result to Apply. Poses are vectors with one entry per track, a track being one
 * property of one transform, shared by all clips that animate it.
 */
#include "engine/assets/ModelAnimation.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AnimationClip.h"
#include "engine/assets/GltfModel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// The pose vectors hold a rotation as x, y, z, w, while the glm constructor takes w first.
glm::quat Quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Seconds `time` brought into a clip of `duration`: wrapped when looping, else held at the ends.
float Wrapped(float time, float duration, bool loop) {
    // Also keeps a zero duration away from fmod, which would give NaN.
    if (duration <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, duration);
    // fmod keeps the sign of the time, so backward play needs the shift: -0.5 in a clip of 2
    // seconds becomes 1.5.
    const float t = std::fmod(time, duration);
    return t < 0.0f ? t + duration : t;
}

}  // namespace

void ModelAnimation::Describe(TypeBuilder<ModelAnimation>& t) {
    t.Field("clip", &ModelAnimation::clip);
    t.Field("playOnStart", &ModelAnimation::playOnStart);
    t.Field("loop", &ModelAnimation::loop);
    t.Field("speed", &ModelAnimation::speed);
    t.Field("blendClip", &ModelAnimation::blendClip);
    t.Field("blendWeight", &ModelAnimation::blendWeight).Range(0, 1);
    t.Field("fadeSeconds", &ModelAnimation::fadeSeconds);
    // Copied with the object, never read from or written to files: the reader sets it.
    t.Field("_model", &ModelAnimation::_model, FieldFlags::Private | FieldFlags::Transient);
    t.Method("CrossFadeTo", &ModelAnimation::CrossFadeTo);
    t.Method("Stop", &ModelAnimation::Stop);
    t.Method("Resume", &ModelAnimation::Resume);
}

// Null when _model refers to another type of asset, so callers test the result before using it.
const GltfModel* ModelAnimation::Model() const { return dynamic_cast<const GltfModel*>(_model.Get()); }

// An empty name means the model's first clip, and of equal names the first wins. The pointer leads
// into the model's own clip list, which Evaluate relies on to work out the clip's index.
const AnimationClip* ModelAnimation::Find(const std::string& name) const {
    const GltfModel* model = Model();
    if (!model || model->Clips().empty()) return nullptr;
    if (name.empty()) return &model->Clips().front();
    for (const AnimationClip& c : model->Clips())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> ModelAnimation::ClipNames() const {
    std::vector<std::string> out;
    if (const GltfModel* model = Model())
        for (const AnimationClip& c : model->Clips()) out.push_back(c.name);
    return out;
}

std::string ModelAnimation::CurrentClip() const {
    if (!_bound) return "";
    // _current may be empty after Play(""), so it is looked up to report the real name of the
    // clip.
    const AnimationClip* c = Find(_current);
    return c ? c->name : "";
}

// Builds _tracks and _trackOf, where _trackOf[clip][channel] is a track index or -1. It does the
// work once and must run before the first Apply, because the rest values are read from the
// transforms as they stand now.
bool ModelAnimation::Bind() {
    if (_bound) return true;
    const GltfModel* model = Model();
    if (!model) return false;
    _tracks.clear();
    _trackOf.clear();
    for (const AnimationClip& c : model->Clips()) {
        std::vector<int>& of = _trackOf.emplace_back();
        for (const AnimationChannel& channel : c.channels) {
            // channel.target is a path of child indices from this object: 0, 2 is the third child
            // of the first child, and an empty path is the object itself. Once an index does not
            // fit, target stays null for the rest of the path.
            Transform* target = transform();
            for (int index : channel.target)
                target = target && index >= 0 && index < target->ChildCount() ? target->GetChild(index) : nullptr;
            if (!target) {
                // The placeholder keeps the list aligned with the clip's channels, which Evaluate
                // walks by the same index.
                of.push_back(-1);
                continue;
            }
            const int property = static_cast<int>(channel.property);
            int found = -1;
            // Looks through the tracks of earlier clips too, so two clips moving the same property
            // of a transform share one entry and can be mixed.
            for (size_t i = 0; i < _tracks.size(); ++i)
                if (_tracks[i].target.Get() == target && _tracks[i].property == property) found = static_cast<int>(i);
            if (found < 0) {
                Track track;
                track.target = target;
                track.property = property;
                const glm::quat r = target->LocalRotation();
                track.rest = channel.property == AnimatedProperty::Translation ? glm::vec4(target->LocalPosition(), 0)
                             : channel.property == AnimatedProperty::Scale     ? glm::vec4(target->LocalScale(), 0)
                                                                               : glm::vec4(r.x, r.y, r.z, r.w);
                _tracks.push_back(track);
                found = static_cast<int>(_tracks.size()) - 1;
            }
            of.push_back(found);
        }
    }
    _bound = true;
    return true;
}

bool ModelAnimation::Play(const std::string& name) {
    // Checked before anything changes, so an unknown name leaves the clip now playing as it was.
    if (!Find(name)) {
        Log::Error(fmt::format("ModelAnimation on '{}': the model has no clip '{}' (it has {})", gameObject()->Name(),
                               name, fmt::join(ClipNames(), ", ")));
        return false;
    }
    Bind();
    _current = name;
    _time = 0.0f;
    // Drops a fade in progress; CrossFade therefore sets its own fade fields after calling Play.
    _fadeLeft = 0.0f;
    _playing = true;
    return true;
}

bool ModelAnimation::CrossFade(const std::string& name, float seconds) {
    if (!_playing || seconds <= 0.0f) return Play(name);
    // Saved first because Play overwrites both. A fade already running is replaced, and the new
    // one starts from the current clip alone.
    const std::string from = _current;
    const float fromTime = _time;
    if (!Play(name)) return false;
    _fadeFrom = from;
    _fadeFromTime = fromTime;
    _fadeLength = _fadeLeft = seconds;
    return true;
}

void ModelAnimation::Start() {
    // A model without clips is passed over quietly here, where Play would log an error.
    if (playOnStart && Model() && !Model()->Clips().empty()) Play(clip);
}

void ModelAnimation::Evaluate(const AnimationClip* c, float time, std::vector<glm::vec4>& out) const {
    out.resize(_tracks.size());
    // Starting from the rest values gives every track a value, so a property this clip does not
    // animate returns to rest rather than keeping what another clip left there. A null clip yields
    // the plain rest pose.
    for (size_t i = 0; i < _tracks.size(); ++i) out[i] = _tracks[i].rest;
    if (!c) return;
    const GltfModel* model = Model();
    // Pointer arithmetic on the clip list: c must be an element of this model's Clips(), as the
    // pointers from Find are.
    const size_t clipIndex = static_cast<size_t>(c - model->Clips().data());
    if (clipIndex >= _trackOf.size()) return;
    for (size_t k = 0; k < c->channels.size(); ++k)
        if (const int track = _trackOf[clipIndex][k]; track >= 0) out[track] = AnimationClip::Sample(c->channels[k], time);
}

void ModelAnimation::Update() {
    if (!_playing || !_bound) return;
    const AnimationClip* current = Find(_current);
    if (!current) return;
    // A negative speed runs the clip backwards.
    const float dt = Engine().Time().deltaTime * speed;
    _time += dt;
    // The rest of this call still runs, so the end pose is applied once before later updates
    // return early.
    if (!loop && (_time >= current->duration || _time <= 0.0f)) _playing = false;  // holds its last pose
    const float t = Wrapped(_time, current->duration, loop);
    Evaluate(current, t, _a);
    float weight = 0.0f;
    // A fade takes precedence, and blendClip has no effect until it is over.
    if (_fadeLeft > 0.0f) {
        const AnimationClip* from = Find(_fadeFrom);
        _fadeFromTime += dt;
        // The fade runs on scaled time, with abs so that it also shrinks in backward play: at
        // speed 2, a fade of 0.5 is over after 0.25 seconds.
        _fadeLeft = std::max(0.0f, _fadeLeft - std::abs(dt));
        // The weight is the old clip's share: with 0.4 left of 0.5 it is 0.8, and it falls to 0 as
        // the new clip takes over.
        weight = _fadeLength > 0.0f ? _fadeLeft / _fadeLength : 0.0f;
        Evaluate(from, from ? Wrapped(_fadeFromTime, from->duration, loop) : 0.0f, _b);
    } else if (!blendClip.empty() && blendWeight > 0.0f) {
        const AnimationClip* other = Find(blendClip);
        weight = std::clamp(blendWeight, 0.0f, 1.0f);
        // The two clips keep step: the second at the same share of its length (a walk and a run).
        const float phase = current->duration > 0.0f ? t / current->duration : 0.0f;
        // At 0.5 seconds into a clip of 1 second the phase is 0.5, so a second clip of 0.6 seconds
        // is sampled at 0.3. An unknown blendClip blends towards the rest pose.
        Evaluate(other, other ? phase * other->duration : 0.0f, _b);
    }
    // A weight above 0 implies that one of the branches above has filled _b for this frame.
    if (weight > 0.0f) {
        for (size_t i = 0; i < _tracks.size(); ++i) {
            if (_tracks[i].property == static_cast<int>(AnimatedProperty::Rotation)) {
                const glm::quat a = Quat(_a[i]), b = Quat(_b[i]);
                // q and -q are the same rotation; flipping the sign on a negative dot product
                // makes the blend take the shorter way round.
                const glm::quat q = glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, weight);
                _a[i] = {q.x, q.y, q.z, q.w};
            } else {
                _a[i] = glm::mix(_a[i], _b[i], weight);
            }
        }
    }
    Apply(_a);
}

void ModelAnimation::Apply(const std::vector<glm::vec4>& pose) {
    for (size_t i = 0; i < _tracks.size() && i < pose.size(); ++i) {
        Transform* target = _tracks[i].target.Get();
        // A transform that is no longer there is skipped, and the other tracks still move.
        if (!target) continue;
        const glm::vec4& v = pose[i];
        switch (static_cast<AnimatedProperty>(_tracks[i].property)) {
            case AnimatedProperty::Translation:
                target->SetLocalPosition(glm::vec3(v));
                break;
            case AnimatedProperty::Rotation:
                // Sampled or mixed values may be slightly off unit length, and a rotation needs a
                // unit quaternion.
                target->SetLocalRotation(glm::normalize(Quat(v)));
                break;
            case AnimatedProperty::Scale:
                target->SetLocalScale(glm::vec3(v));
                break;
        }
    }
}

}  // namespace engine
