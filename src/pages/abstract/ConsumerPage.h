#pragma once

#include "components/VerticalMenu.h"
#include "pages/abstract/PageInterface.h"

#include <QPointer>

namespace halix::ui {

class OrvoAppBar;

// The frame of a page: beside the vertical menu and under the app bar while somebody is
// signed in, else the page's body alone over the whole window.
class PageFrame : public QWidget
{
public:
    PageFrame(const PageContext& context, const PageInterface& page, QWidget* body, bool signedIn);
    ~PageFrame() override;

    QWidget* body() const { return m_body; }
    OrvoAppBar* appBar() const { return m_appBar; }
    VerticalMenu* menu() const { return m_menu; }

private:
    QWidget* m_body;
    OrvoAppBar* m_appBar = nullptr;
    QPointer<VerticalMenu> m_menu;
};

// A page that observes state holders. The body comes from getContent.
class ConsumerPage : public PageInterface
{
public:
    virtual QWidget* getContent(const PageContext& context) const = 0;
    QWidget* build(const PageContext& context) const override;
};

// A page whose own screen is not built yet: its title and an empty page area.
class PlaceholderPage : public ConsumerPage
{
public:
    PlaceholderPage(QString id, QString title, QString icon)
        : m_id(std::move(id)), m_title(std::move(title)), m_icon(std::move(icon))
    {}
    QString pageId() const override { return m_id; }
    QString title() const override { return m_title; }
    QString icon() const override { return m_icon; }
    QWidget* getContent(const PageContext& context) const override;

private:
    QString m_id;
    QString m_title;
    QString m_icon;
};

} // namespace halix::ui
