#pragma once
// Scene: owns a set of GameObjects; roots are kept in order, children through their transforms.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Engine;

class Scene {
public:
    Scene(engine::Engine& engine, std::string name, int buildIndex);
    ~Scene();

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    int BuildIndex() const { return buildIndex_; }
    engine::Engine& Engine() const { return engine_; }

    // Creates an object under parent (nullptr: a root of this scene), active, at the parent's origin.
    GameObject* CreateObject(const std::string& name = "GameObject", GameObject* parent = nullptr);

    // Root objects in order (objects marked for destruction included until the end of frame).
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    // Every object of the scene, roots first, depth first.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // First object with this name (depth first), or nullptr.
    GameObject* Find(const std::string& name) const;

private:
    friend class engine::Engine;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);
    // Moves a root object and its descendants to another scene.
    void MoveHierarchy(GameObject* root, Scene& target);

    engine::Engine& engine_;
    std::string name_;
    std::string path_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
