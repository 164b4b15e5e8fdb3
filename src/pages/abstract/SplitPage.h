#pragma once

#include "components/Buttons.h"
#include "components/WidgetUtils.h"
#include "pages/abstract/DataPage.h"
#include "pages/abstract/TablePage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halix::ui {

template <class T> class SplitPage;

// The widgets of a split page: the 300-wide list with its footer, and the detail panel.
template <class T> class SplitPageView : public QWidget
{
public:
    SplitPageView(std::shared_ptr<const SplitPage<T>> page, const PageContext& context)
        : m_page(std::move(page)), m_context(context)
    {
        setObjectName(QStringLiteral("splitPage"));
        // One column, in the order of the page's list.
        m_model = new TableSourceModel<T>(nullptr, this);
        m_display = new NoDataModel(m_model, this);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        auto* frame = tableFrame(this);
        frame->setFixedWidth(300);
        auto* frameColumn = new QVBoxLayout(frame);
        frameColumn->setContentsMargins(1, 1, 1, 1);
        frameColumn->setSpacing(0);
        m_list = new PageTableView(48, frame);
        m_list->setModel(m_display);
        m_list->horizontalHeader()->setSectionsClickable(false);
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frameColumn->addWidget(m_list, 1);
        m_footer = m_page->getFooter(m_context, this);
        frameColumn->addWidget(m_footer);
        row->addWidget(frame);

        auto* detailFrame = tableFrame(this);
        auto* detailColumn = new QVBoxLayout(detailFrame);
        detailColumn->setContentsMargins(1, 1, 1, 1);
        m_scroll = new QScrollArea(detailFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        detailColumn->addWidget(m_scroll);
        row->addWidget(detailFrame, 1);

        QObject::connect(m_display, &QAbstractItemModel::modelReset, this, [this] { placeCellWidgets(); });
        QObject::connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (!index.isValid() || m_display->isNoDataRow(index.row()))
                return;
            const T rowValue = m_model->rows()[index.row()];
            m_page->onSelected(m_context, rowValue);
        });

        state::Container& ref = context.container();
        m_subscriptions.push_back(m_page->listenData(ref, [this] { refreshData(); }));
        m_subscriptions.push_back(m_page->getSelectionProvider().listen(ref, [this] { refreshSelection(); }));
        refreshData();
        refreshSelection();
    }

    PageTableView* list() const { return m_list; }
    NoDataModel* displayModel() const { return m_display; }
    QWidget* footer() const { return m_footer; }
    QWidget* detailPanel() const { return m_scroll->widget(); }

private:
    void refreshData()
    {
        const auto columns = m_page->getColumns(m_context);
        const QList<QWidget*> headerActions = m_page->getActionWidgets(m_context, nullptr);
        const bool withActions = !headerActions.isEmpty();
        qDeleteAll(headerActions);
        m_model->setRows(m_page->getData(m_context.container()), {columns.value(0)}, withActions);
        m_model->setSelected(m_page->getSelectionProvider().read(m_context.container()));
        m_list->horizontalHeader()->setStretchLastSection(true);
        if (columns.value(0).width > 0)
            m_list->horizontalHeader()->resizeSection(0, int(columns.value(0).width));
    }

    void refreshSelection()
    {
        const std::optional<T> selected = m_page->getSelectionProvider().read(m_context.container());
        m_model->setSelected(selected);
        if (auto* remove = m_footer->findChild<QPushButton*>(QStringLiteral("deleteButton")))
            remove->setEnabled(selected.has_value());
        if (selected == m_shownDetail && m_scroll->widget())
            return;
        m_shownDetail = selected;
        m_scroll->setWidget(selected ? m_page->getDetailImpl(m_context) : new QWidget);
    }

    void placeCellWidgets()
    {
        const bool withActions = m_model->columnCount() > 1;
        const TableColumn<T>& column = m_model->columns().first();
        for (int r = 0; r < m_model->rowCount(); ++r) {
            const T& rowValue = m_model->rows()[r];
            if (!column.textCell && column.cellBuilder) {
                auto* box = new QWidget;
                auto* line = new QHBoxLayout(box);
                line->setContentsMargins(16, 0, 16, 0);
                line->addWidget(column.cellBuilder(rowValue), 1, Qt::AlignVCenter);
                m_list->setIndexWidget(m_display->index(r, 0), box);
            }
            if (withActions) {
                const QList<QWidget*> actions = m_page->getActionWidgets(m_context, &rowValue);
                auto* box = new QWidget;
                auto* line = new QHBoxLayout(box);
                line->setContentsMargins(0, 0, 8, 0);
                line->addStretch(1);
                for (QWidget* action : actions)
                    line->addWidget(action);
                m_list->setIndexWidget(m_display->index(r, 1), box);
            }
        }
    }

    std::shared_ptr<const SplitPage<T>> m_page;
    PageContext m_context;
    TableSourceModel<T>* m_model;
    NoDataModel* m_display;
    PageTableView* m_list;
    QWidget* m_footer;
    QScrollArea* m_scroll;
    std::optional<T> m_shownDetail;
    std::vector<state::Subscription> m_subscriptions;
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

    // The footer: add, delete (disabled without a selected record), then the page's views.
    virtual QWidget* getFooter(const PageContext& context, QWidget* parent) const
    {
        auto* footer = new QWidget(parent);
        footer->setObjectName(QStringLiteral("splitFooter"));
        footer->setAttribute(Qt::WA_StyledBackground);
        footer->setStyleSheet(QStringLiteral("QWidget#splitFooter { border-top: 1px solid #B2C0C3; }"));
        auto* row = new QHBoxLayout(footer);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        auto self = std::static_pointer_cast<const SplitPage<T>>(this->shared_from_this());
        auto* add = new LabeledActionButton(
            QStringLiteral("shared.add"), true, SVGIcon::add, color(colors::success),
            [self, context] {
                [](auto p, PageContext c) -> QCoro::Task<> { co_await p->addAction(c); }(self, context);
            },
            footer);
        add->setObjectName(QStringLiteral("addButton"));
        auto* remove = new LabeledActionButton(
            QStringLiteral("shared.delete"), true, SVGIcon::trash, color(colors::error),
            [self, context] {
                if (auto selected = self->getSelectionProvider().read(context.container()))
                    self->confirmDelete(context, *selected);
            },
            footer);
        remove->setObjectName(QStringLiteral("deleteButton"));
        row->addStretch(1);
        row->addWidget(add);
        row->addStretch(1);
        row->addWidget(remove);
        for (QWidget* widget : this->getFooterWidgets(context)) {
            row->addStretch(1);
            row->addWidget(widget);
        }
        row->addStretch(1);
        return footer;
    }
};

} // namespace halix::ui
