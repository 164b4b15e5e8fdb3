#pragma once

#include <QString>

#include <memory>

namespace halix {

// What the current-page holder holds: a cheap description of a page (a title key and an
// icon name). The window turns it into widgets through the factory registered for its
// pageId(); pages with arguments subclass it.
class PageDescriptor
{
public:
    virtual ~PageDescriptor() = default;
    virtual QString pageId() const = 0;
    virtual QString title() const = 0; // translation key
    virtual QString icon() const = 0;  // icon name
};

using PagePtr = std::shared_ptr<const PageDescriptor>;

// A page that needs nothing but its identity.
class NamedPage : public PageDescriptor
{
public:
    NamedPage(QString id, QString title, QString icon)
        : m_id(std::move(id)), m_title(std::move(title)), m_icon(std::move(icon))
    {
    }
    QString pageId() const override { return m_id; }
    QString title() const override { return m_title; }
    QString icon() const override { return m_icon; }

private:
    QString m_id;
    QString m_title;
    QString m_icon;
};

namespace pages {
inline const QString kLoginPageId = QStringLiteral("login");
inline const QString kSiteHomePageId = QStringLiteral("site_home");
inline const QString kCompanyHomePageId = QStringLiteral("company_home");

// Each call makes a new descriptor, so setting it makes the window rebuild the page.
inline PagePtr loginPage()
{
    return std::make_shared<NamedPage>(kLoginPageId, QStringLiteral("login"), QStringLiteral("home"));
}
inline PagePtr siteHomePage()
{
    return std::make_shared<NamedPage>(kSiteHomePageId, QStringLiteral("homepage"), QStringLiteral("home"));
}
inline PagePtr companyHomePage()
{
    return std::make_shared<NamedPage>(kCompanyHomePageId, QStringLiteral("homepage"), QStringLiteral("home"));
}
} // namespace pages

} // namespace halix
