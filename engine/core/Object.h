#pragma once
// Object and Ref<T>: everything that can be destroyed (game objects, components, assets) is an
// Object with a generational handle; Ref<T> holds such a handle and reads as none once the
// target is gone, so a stale reference is detected, never dereferenced.
//
// Handles live in one process-wide table (index + generation, index 0 is none). The table is
// only touched on the main thread.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The object's handle; stays unique for the life of the process.
    uint32_t HandleIndex() const { return _handleIndex; }
    uint32_t HandleGeneration() const { return _handleGeneration; }

    // Looks a handle up; nullptr when the object has been destroyed or the handle is none.
    static Object* Resolve(uint32_t index, uint32_t generation);
    // Less common: a and b trade handles, so every Ref that pointed at a now reads b and the
    // other way round (hot reload puts a freshly loaded asset in the place of the old one).
    static void SwapHandles(Object& a, Object& b);

private:
    uint32_t _handleIndex = 0;
    uint32_t _handleGeneration = 0;
};

// A reference to an Object of type T that becomes none when the object is destroyed.
// Cheap to copy (8 bytes); Get() is one table lookup.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit from a pointer, like the engine's object fields
        if (target) {
            const Object* o = static_cast<const Object*>(target);
            _index = o->HandleIndex();
            _generation = o->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const {
        Object* o = Object::Resolve(_index, _generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const {
        return _index == other._index && _generation == other._generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { _index = _generation = 0; }

    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }

    // Builds a reference to an object known to be a T (used by loaders after a type check).
    static Ref FromHandle(uint32_t index, uint32_t generation) {
        Ref r;
        r._index = index;
        r._generation = generation;
        return r;
    }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
