// A typed table of live objects behind opaque handles. Handle values carry
// the table's tag in their low byte and a serial number above it; serials are
// never reused, so a stale or foreign handle is refused instead of reaching
// another object. The serials are counted per tag for the whole process, so
// a table made afresh (the layer's state reset) does not hand out the
// numbers of the one before it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace lumo {

enum HandleTag : uintptr_t {
    kTagGlobal = 0x10,
    kTagBitmap = 0x20,
    kTagPalette = 0x30,
    kTagDc = 0x40,
    kTagWindow = 0x50,
    kTagKey = 0x60,
    kTagCursor = 0x70,
    kTagResource = 0x80,
    kTagBrush = 0x90,
    kTagMonitor = 0xA0,
};

inline uintptr_t TagOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle) & 0xFF; }

// The next serial number for handles of a tag, starting at 1.
inline uintptr_t NextHandleSerial(HandleTag tag) {
    static std::atomic<uintptr_t> next[16] = {};
    return next[(tag >> 4) & 0xF].fetch_add(1, std::memory_order_relaxed) + 1;
}

template <typename Record>
class HandleTable {
public:
    explicit HandleTable(HandleTag tag) : tag_(tag) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    template <typename Handle>
    Handle Add(std::unique_ptr<Record> record) {
        uintptr_t value = (NextHandleSerial(tag_) << 8) | tag_;
        records_[value] = std::move(record);
        return reinterpret_cast<Handle>(value);
    }

    Record* Find(const void* handle) const {
        auto found = records_.find(reinterpret_cast<uintptr_t>(handle));
        return found == records_.end() ? nullptr : found->second.get();
    }

    std::unique_ptr<Record> Remove(const void* handle) {
        auto found = records_.find(reinterpret_cast<uintptr_t>(handle));
        if (found == records_.end()) return nullptr;
        std::unique_ptr<Record> record = std::move(found->second);
        records_.erase(found);
        return record;
    }

    size_t LiveCount() const { return records_.size(); }

    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const auto& entry : records_) visit(reinterpret_cast<void*>(entry.first), *entry.second);
    }

private:
    HandleTag tag_;
    std::unordered_map<uintptr_t, std::unique_ptr<Record>> records_;
};

}  // namespace lumo
