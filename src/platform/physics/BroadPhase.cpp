#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sk {

namespace {

// Beyond this many cells a box is compared with every other box.
constexpr int64_t kMaxCellsPerBox = 64;
// Below this many boxes the grid costs more than it saves.
constexpr size_t kGridFrom = 24;

bool Meet(const BroadPhase::Box& a, const BroadPhase::Box& b) {
    return a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1] &&
           a.lo[2] <= b.hi[2] && b.lo[2] <= a.hi[2];
}

uint64_t CellKey(int32_t u, int32_t v) {
    return (uint64_t(uint32_t(u)) << 32) | uint32_t(v);
}

}  // namespace

void BroadPhase::Insert(uint64_t key, uint32_t box) {
    size_t mask = slots_.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> shift_);
    for (;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.stamp != stamp_) {
            s = {key, uint32_t(entries_.size()), stamp_};
            entries_.push_back({box, UINT32_MAX});
            usedSlots_.push_back(uint32_t(i));
            return;
        }
        if (s.key == key) {
            entries_.push_back({box, s.head});
            s.head = uint32_t(entries_.size() - 1);
            return;
        }
    }
}

void BroadPhase::FindPairs(const std::vector<Box>& boxes, std::vector<Pair>& out) {
    out.clear();
    const size_t n = boxes.size();
    auto consider = [&](uint32_t i, uint32_t j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        if ((a.trigger || b.trigger) && Meet(a, b)) out.push_back(i < j ? Pair{i, j} : Pair{j, i});
    };
    if (n < kGridFrom) {
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = i + 1; j < n; ++j) consider(i, j);
        return;
    }

    // The grid's axes: the two along which the boxes spread most; cells about twice
    // the boxes' mean size on each, so that a box falls in one to four cells.
    float origin[3], far[3], extent[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        origin[k] = std::numeric_limits<float>::infinity();
        far[k] = -std::numeric_limits<float>::infinity();
    }
    for (const Box& b : boxes)
        for (int k = 0; k < 3; ++k) {
            origin[k] = std::min(origin[k], b.lo[k]);
            far[k] = std::max(far[k], b.hi[k]);
            extent[k] += b.hi[k] - b.lo[k];
        }
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3,
              [&](int x, int y) { return far[x] - origin[x] > far[y] - origin[y]; });
    const int u = axes[0], v = axes[1];
    // Cell numbers need only grow with the coordinate for boxes that meet to share a
    // cell, so a product with the inverse size will do.
    const float perCellU = float(1 / std::max(2 * double(extent[u]) / double(n), 1e-6));
    const float perCellV = float(1 / std::max(2 * double(extent[v]) / double(n), 1e-6));

    size_t capacity = 64;
    while (capacity < 4 * n) capacity *= 2;
    if (slots_.size() != capacity) {
        slots_.assign(capacity, Slot{0, 0, 0});
        stamp_ = 0;
        shift_ = 64;
        for (size_t c = capacity; c > 1; c /= 2) --shift_;
    }
    if (++stamp_ == 0) {
        for (Slot& s : slots_) s.stamp = 0;
        stamp_ = 1;
    }
    entries_.clear();
    usedSlots_.clear();
    large_.clear();
    cellLo_.assign(2 * n, 0);

    constexpr float kLimit = 1e9f;  // cell numbers stay well inside 32 bits
    for (uint32_t i = 0; i < n; ++i) {
        const Box& b = boxes[i];
        float u0 = std::floor((b.lo[u] - origin[u]) * perCellU);
        float u1 = std::floor((b.hi[u] - origin[u]) * perCellU);
        float v0 = std::floor((b.lo[v] - origin[v]) * perCellV);
        float v1 = std::floor((b.hi[v] - origin[v]) * perCellV);
        bool sane = u0 >= 0 && v0 >= 0 && u1 < kLimit && v1 < kLimit && u1 >= u0 && v1 >= v0;
        if (!sane || (u1 - u0 + 1) * (v1 - v0 + 1) > float(kMaxCellsPerBox)) {
            large_.push_back(i);
            continue;
        }
        cellLo_[2 * i] = int32_t(u0);
        cellLo_[2 * i + 1] = int32_t(v0);
        for (int32_t cu = int32_t(u0); cu <= int32_t(u1); ++cu)
            for (int32_t cv = int32_t(v0); cv <= int32_t(v1); ++cv) Insert(CellKey(cu, cv), i);
    }

    // A pair sharing several cells is taken in one: the first cell of the overlap of
    // the two boxes' cell ranges.
    for (uint32_t slotIndex : usedSlots_) {
        const Slot& s = slots_[slotIndex];
        const int32_t cu = int32_t(uint32_t(s.key >> 32)), cv = int32_t(uint32_t(s.key));
        for (uint32_t e = s.head; e != UINT32_MAX; e = entries_[e].next) {
            const uint32_t i = entries_[e].box;
            for (uint32_t f = entries_[e].next; f != UINT32_MAX; f = entries_[f].next) {
                const uint32_t j = entries_[f].box;
                if (std::max(cellLo_[2 * i], cellLo_[2 * j]) != cu ||
                    std::max(cellLo_[2 * i + 1], cellLo_[2 * j + 1]) != cv)
                    continue;
                consider(i, j);
            }
        }
    }
    if (large_.empty()) return;
    std::vector<bool>& isLarge = largeMark_;
    isLarge.assign(n, false);
    for (uint32_t i : large_) isLarge[i] = true;
    for (uint32_t i : large_)
        for (uint32_t j = 0; j < n; ++j)
            if (j != i && (!isLarge[j] || j > i)) consider(i, j);
}

}  // namespace sk
