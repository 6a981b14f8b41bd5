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
        handleIndex_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        handleIndex_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(HandleSlot{});
    }
    HandleSlot& slot = t.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = slot.generation;
}

Object::~Object() {
    HandleTable& t = Table();
    HandleSlot& slot = t.slots[handleIndex_];
    slot.object = nullptr;
    ++slot.generation;
    t.freeList.push_back(handleIndex_);
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    if (index == 0) return nullptr;
    HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const HandleSlot& slot = t.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

void Object::SwapHandles(Object& a, Object& b) {
    if (&a == &b) return;
    HandleTable& t = Table();
    t.slots[a.handleIndex_].object = &b;
    t.slots[b.handleIndex_].object = &a;
    std::swap(a.handleIndex_, b.handleIndex_);
    std::swap(a.handleGeneration_, b.handleGeneration_);
}

}  // namespace engine
