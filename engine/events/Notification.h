#pragma once
// Notification<Args...>: a multicast event raised in code, with no payload or one value.
//
// Listeners are called in the order they were added. A listener is removed by identity:
// Remove(object, &Type::Method) removes exactly one registration of that pair (the latest), so
// a component that added itself twice and removes once stays registered once.
// During a Raise, listeners added are not called by that raise; listeners removed are not
// called any more (their objects may be gone). Raises may nest.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Notification {
public:
    using Function = std::function<void(Args...)>;

    // Adds a free function / lambda; returns an id for Remove(id).
    ListenerId Add(Function fn) { return Push(Key{}, std::move(fn)); }
    // Adds a member function of an object; remove with the same pair.
    template <class T>
    ListenerId Add(T* object, void (T::*method)(Args...)) {
        return Push(MakeKey(object, method), [object, method](Args... args) { (object->*method)(args...); });
    }
    // Removes one registration of the pair; false when it was not registered.
    template <class T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        Key key = MakeKey(object, method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            Entry& e = **it;
            if (!e.removed && e.key.object == key.object &&
                std::memcmp(e.key.method, key.method, sizeof key.method) == 0) {
                e.removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }
    bool Remove(ListenerId id) {
        for (auto& e : _entries)
            if (!e->removed && e->id == id) {
                e->removed = true;
                Compact();
                return true;
            }
        return false;
    }
    // Removes every listener registered for this object.
    void RemoveAllOf(const void* object) {
        for (auto& e : _entries)
            if (e->key.object == object) e->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : _entries) e->removed = true;
        Compact();
    }
    int Count() const {
        int n = 0;
        for (auto& e : _entries) n += e->removed ? 0 : 1;
        return n;
    }

    // Calls the listeners in order.
    void Raise(Args... args) {
        ++_raising;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = _entries[i].get();
            if (!e->removed) e->fn(args...);
        }
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    // The id the next added listener gets: every listener added later has an id >= it.
    ListenerId NextListenerId() const { return _nextId; }
    // Removes every listener added before `bound` (a NextListenerId() taken earlier); the ones
    // added since stay.
    void RemoveAddedBefore(ListenerId bound) {
        for (auto& e : _entries)
            if (e->id < bound) e->removed = true;
        Compact();
    }
    // Calls, in order, the listeners added before `bound` (a NextListenerId() taken earlier) that
    // are still registered: a raise of the listeners as they were at that moment, minus the ones
    // removed since.
    void RaiseAddedBefore(ListenerId bound, Args... args) {
        ++_raising;
        const size_t n = _entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry* e = _entries[i].get();
            if (!e->removed && e->id < bound) e->fn(args...);
        }
        --_raising;
        Compact();
    }

private:
    struct Key {
        const void* object = nullptr;
        unsigned char method[sizeof(void(Key::*)())] = {};
    };
    struct Entry {
        ListenerId id;
        Key key;
        Function fn;
        bool removed = false;
    };
    template <class T, class M>
    static Key MakeKey(T* object, M method) {
        Key k;
        k.object = object;
        static_assert(sizeof(M) <= sizeof k.method);
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    ListenerId Push(Key key, Function fn) {
        auto e = std::make_unique<Entry>();
        e->id = _nextId++;
        e->key = key;
        e->fn = std::move(fn);
        ListenerId id = e->id;
        _entries.push_back(std::move(e));
        return id;
    }
    void Compact() {
        if (_raising > 0) return;
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    ListenerId _nextId = 1;
    int _raising = 0;
};

}  // namespace engine
