// Finds the pairs of boxes whose axis-aligned world bounds meet (touching counts),
// with a trigger among them, without testing every pair: the boxes go into a grid
// over the two axes along which they spread most, with cells about twice their mean
// size, and only boxes sharing a cell are compared. A box much larger than the cells
// is compared with every other instead. The exact shape test comes after.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace sk {

class BroadPhase {
public:
    struct Box {
        float lo[3], hi[3];
        bool trigger;
    };
    using Pair = std::pair<uint32_t, uint32_t>;  // indices into the boxes, first < second

    // Each such pair once, in no particular order. Reuses its storage between calls.
    void FindPairs(const std::vector<Box>& boxes, std::vector<Pair>& out);

private:
    struct Slot {
        uint64_t key;
        uint32_t head;   // first entry of the cell
        uint32_t stamp;  // the call that used it last; older means empty
    };
    struct Entry {
        uint32_t box, next;
    };

    void Insert(uint64_t key, uint32_t box);

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> usedSlots_;
    std::vector<int32_t> cellLo_;  // per box: its first cell on each grid axis
    std::vector<uint32_t> large_;
    std::vector<bool> largeMark_;
    uint32_t stamp_ = 0;
    int shift_ = 64;
};

}  // namespace sk
