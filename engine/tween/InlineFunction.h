#pragma once
// InlineFunction<R(Args...), Capacity>: a move-only callable stored inside the object, never on
// the heap. Tweens keep their callbacks, getters and setters in these so that a warm tween pool
// creates tweens without allocating (std::function allocates for captures above 16 bytes).
//
// A callable larger than Capacity bytes (default 48: a `this` pointer, a few values and a
// std::function fit) is refused at compile time: capture a pointer or an engine::Ref to the
// state instead. Plain function pointers and capture-less lambdas are accepted too.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Stores a copy of (or moves in) the callable f.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit, like std::function
        Assign(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    // Calls the stored callable; must not be empty.
    R operator()(Args... args) const { return _invoke(_storage, std::forward<Args>(args)...); }
    explicit operator bool() const { return _invoke != nullptr; }

    // Destroys the stored callable; the function becomes empty.
    void Reset() {
        if (_manage) _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

private:
    using Invoke = R (*)(void* storage, Args&&... args);
    // src != nullptr: move-construct the callable at dst from src and destroy src;
    // src == nullptr: destroy the callable at dst.
    using Manage = void (*)(void* dst, void* src);

    template <class F>
    void Assign(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity,
                      "callable too large for a tween callback: capture a pointer or an engine::Ref to "
                      "your state instead of copies of it");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "callable must be nothrow movable");
        ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
        _invoke = [](void* s, Args&&... args) -> R {
            return (*std::launder(static_cast<Fn*>(s)))(std::forward<Args>(args)...);
        };
        if constexpr (!std::is_trivially_copyable_v<Fn>) {
            _manage = [](void* dst, void* src) {
                if (src) {
                    Fn* from = std::launder(static_cast<Fn*>(src));
                    ::new (dst) Fn(std::move(*from));
                    from->~Fn();
                } else {
                    std::launder(static_cast<Fn*>(dst))->~Fn();
                }
            };
        }
    }

    void MoveFrom(InlineFunction& other) {
        if (!other._invoke) return;
        if (other._manage)
            other._manage(_storage, other._storage);
        else
            std::memcpy(_storage, other._storage, Capacity);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char _storage[Capacity];
    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
};

}  // namespace engine
