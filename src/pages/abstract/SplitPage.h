#pragma once

#include "components/Buttons.h"
#include "components/FlowLayout.h"
#include "components/WidgetUtils.h"
#include "pages/abstract/DataPageView.h"
#include "utils/ApiUtils.h"
#include "utils/Tasks.h"

namespace halix::ui {

template <class T> class SplitPage;

// The widgets of a split page: the 300-wide list with its footer, and the detail panel.
template <class T> class SplitPageView : public DataPageView<T, SplitPage<T>>
{
    using Base = DataPageView<T, SplitPage<T>>;

public:
    SplitPageView(std::shared_ptr<const SplitPage<T>> page, const PageContext& context)
        : Base(page, ListShape{true, true, false, false, page->title()}, context)
    {
        this->start();
    }

protected:
    // The first column alone: the record's name.
    QList<ColumnShape> columnShapes() override
    {
        const QList<ColumnShape> shapes = Base::columnShapes().mid(0, 1);
        this->m_columns = this->m_columns.mid(0, 1);
        return shapes;
    }
    QWidget* makeDetail(bool selected) override
    {
        return selected ? this->m_page->getDetailImpl(this->context()) : new QWidget;
    }
    QWidget* makeFooter() override { return this->m_page->getFooter(this->context(), *this); }
};

// A list page whose records are picked from a 300-wide list of names and edited in the large
// detail panel beside it. The list keeps the order of the page's list: no sort, no search.
template <class T> class SplitPage : public DataPage<T>
{
public:
    QWidget* getContent(const PageContext& context) const override
    {
        auto self = std::static_pointer_cast<const SplitPage<T>>(this->shared_from_this());
        return BannerUtils::getWithBanner(new SplitPageView<T>(self, context));
    }

    // The footer: add, delete (disabled without a selected record), then the page's views. Add
    // runs through `view`, which shows the record it selects.
    virtual QWidget* getFooter(const PageContext& context, ListPageView& view) const
    {
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("splitFooter"));
        footer->setAttribute(Qt::WA_StyledBackground);
        // The buttons wrap onto further lines rather than shrink: 8 around and between them.
        auto* row = new FlowLayout(footer, FlowLayout::Spread::SpaceEvenly, 4, 4);
        row->setContentsMargins(4, 4, 4, 4);
        auto self = std::static_pointer_cast<const SplitPage<T>>(this->shared_from_this());
        auto* add =
            new LabeledActionButton(QStringLiteral("shared.add"), true, SVGIcon::add, color(colors::success), footer);
        add->setObjectName(QStringLiteral("addButton"));
        QObject::connect(add, &LabeledActionButton::tapped, footer, [self, context, footer, view = &view] {
            auto run = [](std::shared_ptr<const SplitPage<T>> p, PageContext c) -> QCoro::Task<> {
                co_await p->addAction(c);
            };
            view->runAdd([&] { startDetached(run(self, context), footer); });
        });
        auto* remove = new LabeledActionButton(QStringLiteral("shared.delete"), true, SVGIcon::trash,
                                               color(colors::error), footer);
        remove->setObjectName(QStringLiteral("deleteButton"));
        QObject::connect(remove, &LabeledActionButton::tapped, footer, [self, context] {
            if (const std::optional<QString> key = self->getSelectionProvider().key(context.container()))
                self->confirmDelete(context, *key);
        });
        row->addWidget(add);
        row->addWidget(remove);
        for (QWidget* widget : this->getFooterWidgets(context))
            row->addWidget(widget);
        return footer;
    }
};

} // namespace halix::ui
