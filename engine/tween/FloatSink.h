#pragma once
// FloatSink: how a float tween keeps a small setter by value in its per-frame record, so that a
// frame's advance calls it without reading the pool (which the setter may grow) and without an
// allocation. Made by Tweens::Float from a trivially copyable callable of at most 8 bytes (a
// lambda capturing one pointer); game code never builds one itself.
#include <cstdint>

namespace engine {

struct FloatSink {
    // Called with the stored bytes and the tween's value; for a tween bound to a float (Kind
    // FloatRef) it stays null and bits hold the float's address.
    void (*invoke)(uint64_t bits, float value) = nullptr;
    // The callable's bytes.
    uint64_t bits = 0;
};

}  // namespace engine
