// A typed table of live objects behind opaque handles. Handle values carry
// the table's tag in their low byte and a serial number above it; serials are
// never reused, so a stale or foreign handle is refused instead of reaching
// another object.
#pragma once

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
};

inline uintptr_t TagOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle) & 0xFF; }

template <typename Record>
class HandleTable {
public:
    explicit HandleTable(HandleTag tag) : tag_(tag) {}

    template <typename Handle>
    Handle Add(std::unique_ptr<Record> record) {
        uintptr_t value = (nextSerial_++ << 8) | tag_;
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
    uintptr_t tag_;
    uintptr_t nextSerial_ = 1;
    std::unordered_map<uintptr_t, std::unique_ptr<Record>> records_;
};

}  // namespace lumo
