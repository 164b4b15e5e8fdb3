#pragma once

#include "state/Container.h"
#include "state/Holder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>

#include <memory>

namespace halix {

// The logos of the tree's nodes, by sandbox, fetched once each.
class TreeChildImagesController : public state::Holder<QHash<QString, QByteArray>>
{
public:
    explicit TreeChildImagesController(state::Container& container) : m_root(container) {}
    ~TreeChildImagesController() override { m_alive.reset(); }

    // The cached logo, or the one fetched from the operator (then cached). A failed fetch
    // caches nothing.
    QCoro::Task<QByteArray> loadImage(QString sandbox);
    // Forgets the logo of that sandbox, so the next load fetches it again.
    void clear(const QString& sandbox);

private:
    state::Container& m_root;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const state::Provider<TreeChildImagesController> treeChildImagesControllerProvider{
    .name = "treeChildImagesController",
    .create = [](state::Container& c) { return std::make_unique<TreeChildImagesController>(c); }};

} // namespace halix
