#pragma once

#include "models/tree/TreeChildData.h"
#include "state/Container.h"
#include "state/Holder.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace halix {

// The details of the selected node of the company tree, and the requests that read and
// write them. Answers apply only to the details of the node they were asked for.
class TreeDataController : public state::Holder<std::optional<TreeChildData>>
{
public:
    explicit TreeDataController(state::Container& container) : m_root(container) {}
    ~TreeDataController() override { m_alive.reset(); }

    // Fetches a node's details (for a site also its available options and its numbers, one
    // request after the other) and gives them. They are held only when this is the latest
    // load and the node is still the selected one.
    QCoro::Task<TreeChildData> loadData(QString sandbox, bool isSite);

    // Sends the held details by the level of their node and gives what was sent (none when
    // nothing is held). `hasChanged` is cleared only when the held details still equal the
    // ones sent; edits made meanwhile stay marked.
    QCoro::Task<std::optional<TreeChildData>> saveTreeData();

    // A site's external numbers, written at once; the held list follows when it is that site's.
    QCoro::Task<> addSdas(QString sandbox, QStringList numbers);
    QCoro::Task<> deleteSdas(QString sandbox, QStringList numbers);

    // A new password for the node; the held details of that node take it, marked changed.
    QCoro::Task<> resetPassword(QString sandbox);

    // The held details when they are those of `sandbox`.
    std::optional<TreeChildData> dataFor(const QString& sandbox) const;

private:
    // Applies a change to the held details when they are those of `sandbox`.
    template <class F> void changeHeld(const QString& sandbox, F&& change);

    state::Container& m_root;
    quint64 m_loadGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

inline const state::Provider<TreeDataController> treeDataControllerProvider{
    .name = "treeDataController",
    .create = [](state::Container& c) { return std::make_unique<TreeDataController>(c); }};

} // namespace halix
