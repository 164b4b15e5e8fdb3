#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <utility>
#include <vector>

namespace halix {

// Finds many byte patterns in a text in one pass (Aho-Corasick): built once, searched often, in
// time linear in the text whatever the number of patterns. Each pattern carries a tag of its
// owner's; equal patterns keep every tag.
class PatternSearch
{
public:
    struct Match
    {
        qsizetype start;
        qsizetype end;
        quint32 tag;
    };

    PatternSearch() = default;
    // Empty patterns are left out.
    explicit PatternSearch(std::vector<std::pair<QByteArray, quint32>> patterns);

    bool isEmpty() const { return m_nodes.size() <= 1; }

    // Calls `found(match)` for each occurrence of a pattern in `text`, in the order of their ends,
    // until it returns true, and gives true then; false when the text is searched to its end.
    template <typename Found> bool find(QByteArrayView text, Found&& found) const
    {
        if (isEmpty())
            return false;
        const auto* bytes = reinterpret_cast<const uchar*>(text.data());
        const qsizetype n = text.size();
        qint32 state = 0;
        for (qsizetype at = 0; at < n; ++at) {
            state = next(state, bytes[at]);
            for (qint32 out = m_nodes[state].tags > 0 ? state : m_nodes[state].output; out > 0;
                 out = m_nodes[out].output) {
                const Node& node = m_nodes[out];
                for (quint32 i = 0; i < node.tags; ++i)
                    if (found(Match{at + 1 - node.depth, at + 1, m_tags[node.firstTag + i]}))
                        return true;
            }
        }
        return false;
    }

private:
    struct Node
    {
        qint32 firstEdge = 0;
        qint32 edges = 0;
        qint32 fail = 0;
        // The nearest node down the fail links that ends a pattern, or 0.
        qint32 output = 0;
        qint32 depth = 0;
        quint32 firstTag = 0;
        quint32 tags = 0;
    };

    qint32 child(qint32 node, uchar byte) const;
    qint32 next(qint32 state, uchar byte) const
    {
        for (;;) {
            const qint32 to = child(state, byte);
            if (to >= 0)
                return to;
            if (state == 0)
                return 0;
            state = m_nodes[state].fail;
        }
    }

    std::vector<Node> m_nodes;
    // The edges of each node together, ordered by byte.
    std::vector<std::pair<uchar, qint32>> m_edges;
    std::vector<quint32> m_tags;
    std::array<qint32, 256> m_root{};
};

} // namespace halix
