/*
 * Keeps node ids in a binary heap with the smallest f at index 0, beside a table from id to heap
 * index that spares contains and remove a search. The sifts shift entries through place, which
 * updates both, and write the moving entry once, where it stops. An id may be in the set only
 * once, since the table holds one index per id.
 */
#include "utils/dialplan/DialplanOpenSet.h"

namespace halix {

void DialplanOpenSet::clear(int idCapacity)
{
    // Only ids still in the heap have an index other than -1, so resetting those is enough.
    for (const Entry& e : m_heap)
        m_pos[e.id] = -1;
    m_heap.clear();
    if (static_cast<int>(m_pos.size()) < idCapacity)
        m_pos.resize(idCapacity, -1);
}

void DialplanOpenSet::place(int index, Entry e)
{
    m_heap[index] = e;
    m_pos[e.id] = index;
}

void DialplanOpenSet::siftUp(int index, Entry e)
{
    while (index > 0) {
        const int parent = (index - 1) / 2;
        // Equal f does not stop the climb, so a new node goes ahead of the equal parents on its
        // way.
        if (e.f > m_heap[parent].f)
            break;
        place(index, m_heap[parent]);
        index = parent;
    }
    place(index, e);
}

void DialplanOpenSet::siftDown(int index, Entry e)
{
    const int n = size();
    for (;;) {
        const int left = 2 * index + 1;
        const int right = left + 1;
        if (right < n) {
            // When both children have the same f, the right one is taken.
            const int child = m_heap[left].f < m_heap[right].f ? left : right;
            if (e.f <= m_heap[child].f)
                break;
            place(index, m_heap[child]);
            index = child;
            continue;
        }
        // A lone left child is the last entry of the heap, so nothing lies below it.
        if (left < n && m_heap[left].f < e.f) {
            place(index, m_heap[left]);
            index = left;
        }
        break;
    }
    place(index, e);
}

void DialplanOpenSet::insert(int id, int f)
{
    if (id >= static_cast<int>(m_pos.size()))
        m_pos.resize(static_cast<size_t>(id) * 2 + 16, -1);
    m_heap.push_back({id, f});
    siftUp(size() - 1, {id, f});
}

int DialplanOpenSet::popFirst()
{
    const Entry first = m_heap.front();
    m_pos[first.id] = -1;
    const Entry last = m_heap.back();
    m_heap.pop_back();
    if (!m_heap.empty())
        siftDown(0, last);
    return first.id;
}

void DialplanOpenSet::remove(int id)
{
    if (!contains(id))
        return;
    const int index = m_pos[id];
    const Entry removed = m_heap[index];
    m_pos[id] = -1;
    const Entry last = m_heap.back();
    m_heap.pop_back();
    // The node taken out was itself the last entry; going on would put it back.
    if (index == size())
        return;
    if (last.f > removed.f)
        siftDown(index, last);
    else
        siftUp(index, last);
}

std::vector<int> DialplanOpenSet::ids() const
{
    std::vector<int> out;
    out.reserve(m_heap.size());
    for (const Entry& e : m_heap)
        out.push_back(e.id);
    return out;
}

} // namespace halix
