/*
 * Gives each live Object a slot in one shared table, against which a handle (index and generation)
 * can be checked. The constructor claims a slot, the destructor retires it by raising its
 * generation, and Resolve returns the object only while both numbers match.
 */
#include "engine/core/Object.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct HandleSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is "none"
    std::vector<uint32_t> freeList;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    if (!t.freeList.empty()) {
        _handleIndex = t.freeList.back();
        t.freeList.pop_back();
    } else {
        _handleIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(HandleSlot{});
    }
    // Taken after push_back, which may move the slots in memory.
    HandleSlot& slot = t.slots[_handleIndex];
    slot.object = this;
    _handleGeneration = slot.generation;
}

Object::~Object() {
    HandleTable& t = Table();
    HandleSlot& slot = t.slots[_handleIndex];
    slot.object = nullptr;
    // Makes old handles fail before the slot is reused: handle (5, 1) no longer matches once slot
    // 5 is at generation 2.
    ++slot.generation;
    t.freeList.push_back(_handleIndex);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    if (index == 0) return nullptr;
    HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const HandleSlot& slot = t.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

// The slots keep their generations and only change which object they point at. They are updated
// before the swap because the old indices are needed to find them.
void Object::SwapHandles(Object& a, Object& b) {
    if (&a == &b) return;
    HandleTable& t = Table();
    t.slots[a._handleIndex].object = &b;
    t.slots[b._handleIndex].object = &a;
    std::swap(a._handleIndex, b._handleIndex);
    std::swap(a._handleGeneration, b._handleGeneration);
}

}  // namespace engine
