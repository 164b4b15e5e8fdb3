#pragma once

#include "models/Device.h"
#include "models/User.h"
#include "pages/abstract/TablePage.h"

#include <QHash>

#include <memory>

namespace halix::ui {

// The delete confirmation names a device by its label and, in parentheses, its SIP account.
template <> inline QString rowText<models::Device>(const models::Device& row)
{
    return row.label + QStringLiteral(" (") + row.sip + QLatin1Char(')');
}

// The phones of the site: live status, picture, identifier, number, comment and driver, with
// switch and restart actions, the zero-touch footer buttons and the detail tabs below.
class DevicesPage : public TablePage<models::Device>
{
public:
    DevicesPage() : TablePage(true, false) {}

    QString pageId() const override;
    QString title() const override { return QStringLiteral("devices"); }
    QString icon() const override { return QStringLiteral("phone"); }

    QWidget* getContent(const PageContext& context) const override;
    QList<TableColumn<models::Device>> getColumns(const PageContext& context) const override;
    QList<models::Device> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const models::Device& row, qsizetype) const override { return row.name; }
    std::function<void(const PageContext&, const models::Device&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QList<RowAction> getActionWidgetsImpl(const PageContext& context, const models::Device* row) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, models::Device row) const override;
    QList<QWidget*> getFooterWidgets(const PageContext& context) const override;

    // The position of the status column.
    static constexpr int kStatusColumn = 0;
    // The status cell of a device: its live state when switched on, else the red switched-off icon.
    static TableCell statusCell(state::Container& ref, const models::Device& device);

private:
    // Device name to internal number, rebuilt when the user list changes.
    struct NumberIndex
    {
        QList<models::User> users;
        QHash<QString, QString> index;
        bool built = false;
    };
    const QHash<QString, QString>& numbers(state::Container& ref) const;

    std::shared_ptr<NumberIndex> m_numbers = std::make_shared<NumberIndex>();
};

} // namespace halix::ui
