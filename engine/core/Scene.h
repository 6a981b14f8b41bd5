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

    const std::string& Name() const { return _name; }
    const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    int BuildIndex() const { return _buildIndex; }
    engine::Engine& Engine() const { return _engine; }

    // Creates an object under parent (nullptr: a root of this scene), active, at the parent's origin.
    GameObject* CreateObject(const std::string& name = "GameObject", GameObject* parent = nullptr);

    // Root objects in order (objects marked for destruction included until the end of frame).
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int ObjectCount() const { return static_cast<int>(_objects.size()); }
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

    engine::Engine& _engine;
    std::string _name;
    std::string _path;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
