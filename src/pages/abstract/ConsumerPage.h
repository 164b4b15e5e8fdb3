#pragma once

#include "pages/abstract/PageInterface.h"

#include <QPointer>

namespace halix::ui {

// The frame of a page in the window's page slot (the window owns the menu and the app bar).
class PageFrame : public QWidget
{
public:
    explicit PageFrame(QWidget* body);

    QWidget* body() const { return m_body; }

private:
    QWidget* m_body;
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
