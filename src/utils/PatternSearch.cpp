/*
 * Builds an automaton that finds many byte patterns in one pass. The constructor sorts the
 * patterns, lays them out as a trie, packs the edges of each node side by side, then adds the fail
 * and output links that find() follows through next(). These stages depend on each other: the
 * links need child(), which needs the packed edges and the root table.
 */
#include "utils/PatternSearch.h"

#include <algorithm>

namespace halix {

PatternSearch::PatternSearch(std::vector<std::pair<QByteArray, quint32>> patterns)
{
    std::erase_if(patterns, [](const auto& p) { return p.first.isEmpty(); });
    // Sorting puts patterns with a common start next to each other and equal ones together,
    // ordered by tag. "he", "hers", "his", "she" is such an order.
    std::sort(patterns.begin(), patterns.end());
    qsizetype total = 0;
    for (const auto& pattern : patterns)
        total += pattern.first.size();
    m_root.fill(-1);
    m_nodes.reserve(size_t(total + 1));
    m_nodes.emplace_back();
    // The trie, built from the sorted patterns: each pattern below the path the one before shares
    // with it, so that the children of a node are made in the order of their bytes.
    std::vector<std::pair<qint32, uchar>> parents(1, {-1, 0});
    parents.reserve(size_t(total + 1));
    std::vector<qint32> path{0};
    const QByteArray* previous = nullptr;
    for (const auto& [bytes, tag] : patterns) {
        qsizetype shared = 0;
        if (previous) {
            const qsizetype most = std::min(previous->size(), bytes.size());
            while (shared < most && previous->at(shared) == bytes.at(shared))
                ++shared;
        }
        // Keeps the part of the path shared with the previous pattern. After "hers", "his" shares
        // only "h", so the path shrinks to the root and "h" before "i" and "s" are added.
        path.resize(size_t(shared + 1));
        for (qsizetype i = shared; i < bytes.size(); ++i) {
            const auto node = qint32(m_nodes.size());
            m_nodes.emplace_back();
            m_nodes.back().depth = qint32(i + 1);
            parents.emplace_back(path.back(), uchar(bytes.at(i)));
            path.push_back(node);
        }
        Node& end = m_nodes[size_t(path.back())];
        if (end.tags == 0)
            end.firstTag = quint32(m_tags.size());
        // Equal patterns follow each other: their tags too.
        m_tags.push_back(tag);
        ++end.tags;
        previous = &bytes;
    }
    // The edges of each node together, in the order the children were made.
    const size_t nodes = m_nodes.size();
    for (size_t node = 1; node < nodes; ++node)
        ++m_nodes[size_t(parents[node].first)].edges;
    qint32 first = 0;
    for (Node& node : m_nodes) {
        node.firstEdge = first;
        first += node.edges;
    }
    // Each node but the root has exactly one edge leading to it.
    m_edges.resize(nodes - 1);
    std::vector<qint32> filled(nodes, 0);
    for (size_t node = 1; node < nodes; ++node) {
        const auto [parent, byte] = parents[node];
        // Nodes are visited in creation order, which is byte order among the children of a parent.
        // The binary search in child() relies on it.
        m_edges[size_t(m_nodes[size_t(parent)].firstEdge + filled[size_t(parent)]++)] = {byte, qint32(node)};
        if (parent == 0)
            m_root[byte] = qint32(node);
    }
    // Fail and output links, breadth first.
    std::vector<qint32> queue;
    queue.reserve(nodes);
    for (const qint32 node : m_root)
        if (node > 0)
            queue.push_back(node);
    // Breadth first, because a fail link leads to a shallower node, whose own fail and output must
    // already be set.
    for (size_t at = 0; at < queue.size(); ++at) {
        const qint32 node = queue[at];
        const Node& parent = m_nodes[size_t(node)];
        for (qint32 e = parent.firstEdge; e < parent.firstEdge + parent.edges; ++e) {
            const auto [byte, to] = m_edges[size_t(e)];
            qint32 fail = m_nodes[size_t(node)].fail;
            qint32 target = child(fail, byte);
            // Looks for the longest proper suffix that is also in the trie. For "she", the fail
            // node of "sh" is "h", which has a child "e", so "she" fails to "he".
            while (target < 0 && fail != 0) {
                fail = m_nodes[size_t(fail)].fail;
                target = child(fail, byte);
            }
            Node& reached = m_nodes[size_t(to)];
            reached.fail = target < 0 ? 0 : target;
            const Node& failed = m_nodes[size_t(reached.fail)];
            // Since "he" ends a pattern, it becomes the output of "she", and a text holding "she"
            // reports both.
            reached.output = failed.tags > 0 ? reached.fail : failed.output;
            queue.push_back(to);
        }
    }
}

qint32 PatternSearch::child(qint32 node, uchar byte) const
{
    if (node == 0)
        return m_root[byte];
    const Node& n = m_nodes[node];
    const auto* first = m_edges.data() + n.firstEdge;
    const auto* last = first + n.edges;
    // A short run of edges is scanned in turn; a longer one is searched by halves.
    if (n.edges <= 8) {
        for (const auto* e = first; e != last; ++e)
            if (e->first == byte)
                return e->second;
        return -1;
    }
    const auto* found = std::lower_bound(first, last, byte, [](const auto& e, uchar b) { return e.first < b; });
    return found != last && found->first == byte ? found->second : -1;
}

} // namespace halix
