// Lists threaded through the entries of a table (routines, delayed calls): each
// owner's entries in the order they were added, found from the head slot the owner
// keeps. An entry has `prev` and `next` slots; the head's `prev` names the tail, so
// that adding at the end and taking out anywhere cost a constant.
#pragma once

#include <cstdint>
#include <vector>

namespace sk::owned_list {

constexpr uint32_t kNone = UINT32_MAX;

template <class Entry>
void Append(std::vector<Entry>& table, uint32_t& head, uint32_t slot) {
    Entry& e = table[slot];
    e.next = kNone;
    if (head == kNone) {
        e.prev = slot;
        head = slot;
        return;
    }
    uint32_t tail = table[head].prev;
    table[tail].next = slot;
    e.prev = tail;
    table[head].prev = slot;
}

template <class Entry>
void Remove(std::vector<Entry>& table, uint32_t& head, uint32_t slot) {
    Entry& e = table[slot];
    if (slot == head) {
        head = e.next;
        if (head != kNone) table[head].prev = e.prev;
    } else {
        table[e.prev].next = e.next;
        if (e.next != kNone)
            table[e.next].prev = e.prev;
        else
            table[head].prev = e.prev;
    }
    e.prev = e.next = kNone;
}

}  // namespace sk::owned_list
