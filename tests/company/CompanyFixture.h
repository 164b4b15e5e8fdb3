#pragma once

#include "backend/BackendFixture.h"

#include "controllers/company/TreeController.h"
#include "controllers/company/TreeDataController.h"
#include "controllers/selection/admin/TreeSelectionController.h"
#include "support/FakeOperatorTree.h"

namespace halix::test {

// Adds a node to the service's tree before sign-in (under `parent`).
inline void addServiceNode(FakeOperator& server, const char* parent, json::Json node)
{
    std::function<bool(json::Json&)> visit = [&](json::Json& at) {
        if (at.value("sandbox", std::string()) == parent) {
            if (!at["childrens"].is_array())
                at["childrens"] = json::Json::array();
            at["childrens"].push_back(node);
            return true;
        }
        if (at.contains("childrens") && at["childrens"].is_array())
            for (json::Json& child : at["childrens"])
                if (visit(child))
                    return true;
        return false;
    };
    visit(server.treeDocument()["tree"]);
}

// A company administrator signed in on the local operator service, with the tree holders.
class CompanyTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (HasFatalFailure())
            return;
        // A reseller without children, and a site whose sandbox needs encoding in a path.
        addServiceNode(
            server, "sbx-provider-nord",
            {{"sandbox", "sbx-reseller-leaf"}, {"type", 2}, {"label", "Loire Reseau"}, {"childrens", nullptr}});
        addServiceNode(server, "sbx-client-atelier",
                       {{"sandbox", "a/b c"}, {"type", 4}, {"label", "Atelier Martin Tours"}, {"childrens", nullptr}});
        signIn(sample::kCompanyUser, sample::kCompanyPassword);
        ASSERT_TRUE(login().isCompanyLoggedIn());
        // The page keeps these observed while it is shown.
        m_keep.push_back(selection().listen([] {}));
        m_keep.push_back(data().listen([] {}));
    }

    TreeController& tree() { return container.get(treeControllerProvider); }
    TreeDataController& data() { return container.get(treeDataControllerProvider); }
    TreeSelectionController& selection() { return container.get(treeSelectionControllerProvider); }
    FakeTreeStore& store() { return fakeTreeStore(server); }
    QString token() { return login().companyState()->token; }

    // Selects the node and loads its details as the page does.
    TreeChildData select(const QString& sandbox)
    {
        const auto node = tree().find(sandbox);
        EXPECT_TRUE(node.has_value()) << sandbox.toStdString();
        selection().select(sandbox);
        return runTask(data().loadData(sandbox, node && node->type == 4));
    }
    // The held details, edited and marked changed.
    void edit(const std::function<void(TreeChildData&)>& change)
    {
        TreeChildData copy = *data().get();
        change(copy);
        copy.hasChanged = true;
        data().set(copy);
    }
    QStringList pathsSince(qsizetype first) const
    {
        QStringList paths;
        for (qsizetype i = first; i < server.requests().size(); ++i)
            paths.append(QString::fromLatin1(server.requests()[i].method) + QLatin1Char(' ') +
                         server.requests()[i].path);
        return paths;
    }

private:
    std::vector<state::Subscription> m_keep;
};

} // namespace halix::test
