#pragma once
// ModelAnimation: plays the animation clips of a glTF model (AnimationClip.h) on a copy of it.
// The reader puts one on the root of every model that has animations; a template that shows the
// model sets its fields with an override, and code finds it with GetComponentInChildren:
//
//     {"path": "", "component": "ModelAnimation", "fields": {"clip": "Walk", "loop": true}}
//
// At its first frame it plays `clip` (the model's first clip when empty) when `playOnStart`.
// Every per-frame update (scaled time x `speed`) it sets the local translation, rotation and
// scale of the objects its clips animate. Two clips blend: `blendClip` is mixed in with weight
// `blendWeight` (0: `clip` alone, 1: `blendClip` alone), and CrossFade fades from the clip
// playing to another over seconds. An object a clip does not animate keeps its rest pose (its
// placement when the component started) for that clip's share of the blend. A clip that does not
// loop stops at its end and holds its last pose; Stop holds the pose where it is.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationClip;
class GltfModel;
class Template;
class Transform;
template <class T>
class TypeBuilder;

class ModelAnimation : public Component {
public:
    std::string clip;          // editor; the clip played ("" = the first)
    bool playOnStart = true;   // editor; play `clip` at the first frame
    bool loop = true;          // editor; clips start again at their end
    float speed = 1.0f;        // editor; playback rate (1 = as authored)
    std::string blendClip;     // editor; a second clip mixed in ("" = none)
    float blendWeight = 0.0f;  // editor; 0..1: the share of blendClip
    float fadeSeconds = 0.25f; // editor; the length of CrossFadeTo's fade

    // Plays `name` from its start (false, logged, when the model has no such clip).
    bool Play(const std::string& name);
    // Fades from the clip playing to `name` over `seconds`, then plays `name` alone.
    bool CrossFade(const std::string& name, float seconds);
    // CrossFade over fadeSeconds (for data-bound events, which pass one value).
    void CrossFadeTo(const std::string& name) { CrossFade(name, fadeSeconds); }
    // Holds the pose where it is; Resume goes on from there.
    void Stop() { _playing = false; }
    void Resume() { _playing = true; }
    bool IsPlaying() const { return _playing; }
    // The name of the clip playing (or last played; the first clip's name for ""), "" before any.
    std::string CurrentClip() const;
    // True while a CrossFade is still mixing in the clip it left.
    bool IsFading() const { return _fadeLeft > 0.0f; }
    // Seconds into the clip playing.
    float Time() const { return _time; }
    // The names of the model's clips, in file order.
    std::vector<std::string> ClipNames() const;

    // Set by the reader: the model whose clips are played.
    void SetModel(Template* model) { _model = model; }

    static void Describe(TypeBuilder<ModelAnimation>& t);

protected:
    void Start() override;
    void Update() override;

private:
    struct Track {
        Ref<Transform> target;
        int property = 0;  // AnimatedProperty
        glm::vec4 rest{0.0f};
    };
    const GltfModel* Model() const;
    const AnimationClip* Find(const std::string& name) const;
    bool Bind();
    // The pose of every track under one clip at `time`, or its rest value.
    void Evaluate(const AnimationClip* clip, float time, std::vector<glm::vec4>& out) const;
    void Apply(const std::vector<glm::vec4>& pose);

    Ref<Template> _model;
    bool _bound = false, _playing = false;
    std::vector<Track> _tracks;
    std::vector<std::vector<int>> _trackOf;  // per clip, per channel: the track it drives (-1: none)
    std::string _current, _fadeFrom;
    float _time = 0.0f, _fadeFromTime = 0.0f, _fadeLeft = 0.0f, _fadeLength = 0.0f;
    std::vector<glm::vec4> _a, _b;  // poses, kept from frame to frame
};

}  // namespace engine
