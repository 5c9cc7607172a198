// A record that may be kept to its latest entries: it holds every entry until told
// to keep only the latest N, and then at least N and at most twice as many, dropping
// the oldest in bulk so that an entry costs a constant on average.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace sk {

template <class T>
class RecentList {
public:
    void Add(T item) {
        items_.push_back(std::move(item));
        if (keep_ != 0 && items_.size() >= 2 * keep_) DropOldest();
    }
    const std::vector<T>& items() const { return items_; }
    void Clear() { items_.clear(); }
    // 0 keeps every entry.
    void KeepLatest(size_t count) {
        keep_ = count;
        if (keep_ != 0 && items_.size() > keep_) DropOldest();
    }
    size_t kept() const { return keep_; }

private:
    void DropOldest() { items_.erase(items_.begin(), items_.end() - std::ptrdiff_t(keep_)); }

    std::vector<T> items_;
    size_t keep_ = 0;
};

}  // namespace sk
