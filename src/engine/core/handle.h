#pragma once
// Handles: how fields and callbacks refer to scene objects and components. A handle is
// a slot index plus a generation; when the thing it names is destroyed the slot's
// generation moves on and every handle to it reads as empty. Using an empty handle
// throws MissingReference, which the runtime catches at the boundary of the callback
// that used it and logs: the callback ends there, nothing crashes.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kerbside {

class MissingReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names anything
    friend bool operator==(HandleId, HandleId) = default;
};

class HandleTable {
  public:
    HandleId add(void* target);
    void remove(HandleId id);
    void* get(HandleId id) const {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.target : nullptr;
    }
    std::size_t liveCount() const { return slots_.size() - free_.size(); }

  private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

// Handle<T> names a SceneObject or a component type T (T::HandleBase says which table
// entry type it was registered as). Compare and copy freely; the
// table it points at belongs to the runtime and outlives every scene.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const HandleTable* table, HandleId id) : table_(table), id_(id) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
        : table_(other.table()), id_(other.id()) {}

    // Null when empty or destroyed.
    T* get() const {
        if (!table_) return nullptr;
        // The table holds the base pointer (SceneObject* or Component*) as registered.
        return static_cast<T*>(static_cast<typename T::HandleBase*>(table_->get(id_)));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* target = get();
        if (!target)
            throw MissingReference(std::string("the ") + T::kHandleKind +
                                   " this refers to is missing or destroyed");
        return *target;
    }

    const HandleTable* table() const { return table_; }
    HandleId id() const { return id_; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

  private:
    const HandleTable* table_ = nullptr;
    HandleId id_;
};

}  // namespace kerbside
