#pragma once
// Contains, Erase and EraseOne: the questions game code asks of a std::vector of Refs ("is this
// object among them?", "take it out"), written once. An object's Ref compares equal to the object
// while it lives; a Ref whose object was destroyed reads as null and matches no object.
//
//     if (!engine::Contains(_collected, box)) _collected.emplace_back(box);
//     engine::Erase(selected, this);  // also drops Refs whose objects are gone
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// True when some Ref of refs points at object (a live, non-null object).
template <class T, class U>
bool Contains(const std::vector<Ref<T>>& refs, const U* object) {
    return object != nullptr &&
           std::any_of(refs.begin(), refs.end(), [object](const Ref<T>& r) { return r.Get() == object; });
}

// Removes every Ref to object and every Ref whose object is gone, keeping the order of the rest.
// Returns how many Refs were removed.
template <class T, class U>
size_t Erase(std::vector<Ref<T>>& refs, const U* object) {
    return std::erase_if(refs, [object](const Ref<T>& r) {
        T* p = r.Get();
        return p == nullptr || p == object;
    });
}

// Removes the first Ref to object only (for lists that hold one Ref per contact, so an object can
// be there several times), and every Ref whose object is gone. Returns how many were removed.
template <class T, class U>
size_t EraseOne(std::vector<Ref<T>>& refs, const U* object) {
    size_t removed = 0;
    if (object != nullptr) {
        auto it =
            std::find_if(refs.begin(), refs.end(), [object](const Ref<T>& r) { return r.Get() == object; });
        if (it != refs.end()) {
            refs.erase(it);
            removed = 1;
        }
    }
    return removed + std::erase_if(refs, [](const Ref<T>& r) { return !r; });
}

}  // namespace engine
