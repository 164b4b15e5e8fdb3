#pragma once

// The router's open set: a binary min-heap on f in an array. Nodes of equal f leave it in
// the order that its insert, pop and remove rules give, and path shapes depend on that
// order, so it keeps these rules exactly (a standard priority queue would not).

#include <vector>

namespace halix {

class DialplanOpenSet
{
public:
    // Empties the set; ids up to `idCapacity` - 1 may be inserted afterwards (more grow it).
    void clear(int idCapacity = 0);

    bool empty() const { return m_heap.empty(); }
    int size() const { return static_cast<int>(m_heap.size()); }
    bool contains(int id) const { return id >= 0 && id < static_cast<int>(m_pos.size()) && m_pos[id] >= 0; }

    // Puts the node at the end, then moves it up past every parent whose f is greater or equal.
    void insert(int id, int f);
    // Takes the node at index 0 out and sifts the last node down into its place.
    int popFirst();
    // Takes a given node out; the last node takes its place and moves down or up.
    void remove(int id);

    // The ids in heap-array order.
    std::vector<int> ids() const;

private:
    struct Entry
    {
        int id;
        int f;
    };

    void place(int index, Entry e);
    void siftUp(int index, Entry e);
    void siftDown(int index, Entry e);

    std::vector<Entry> m_heap;
    std::vector<int> m_pos; // id -> heap index, or -1
};

} // namespace halix
