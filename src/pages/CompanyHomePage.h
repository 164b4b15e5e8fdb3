#pragma once

#include "controllers/PageDescriptor.h"
#include "pages/abstract/ConsumerPage.h"

#include <QList>

namespace halix {
struct TreeChild;
}

namespace halix::ui {

// The numbers of nodes of each lower level below a company node (itself included).
struct LevelCounts
{
    int providers = 0;
    int resellers = 0;
    int clients = 0;
    int sites = 0;
    bool operator==(const LevelCounts&) const = default;
};

// The summary of a company administrator's company: its level, name and identifier, its
// user and device counts, and how many companies of each lower level and sites lie below.
class CompanyHomePage : public ConsumerPage
{
public:
    QString pageId() const override { return pages::kCompanyHomePageId; }
    QString title() const override { return QStringLiteral("homepage"); }
    QString icon() const override { return QStringLiteral("home"); }
    QWidget* getContent(const PageContext& context) const override;

    static LevelCounts countLevels(const TreeChild& node);
};

} // namespace halix::ui
