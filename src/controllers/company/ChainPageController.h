#pragma once

#include "controllers/company/TreeController.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QStringList>

namespace halix {

// The breadcrumb chain of the chained page, from the root to the current node, held as
// sandboxes; the nodes are read from the current tree.
class ChainPageController : public state::Holder<QStringList>
{
public:
    // The chain's nodes as they are in `tree`; sandboxes no longer in it are left out.
    QList<TreeChild> nodes(const TreeController& tree) const
    {
        QList<TreeChild> out;
        for (const QString& sandbox : get())
            if (auto node = tree.find(sandbox))
                out.append(*node);
        return out;
    }
    // The current item (the chain's last element), if any.
    std::optional<QString> current() const
    {
        return get().isEmpty() ? std::nullopt : std::optional<QString>(get().last());
    }
};

inline const state::Provider<ChainPageController> chainPageControllerProvider{.name = "chainPageController"};

} // namespace halix
