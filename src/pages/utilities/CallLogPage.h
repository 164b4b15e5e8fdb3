#pragma once

#include "models/CallLog.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// A call is named by its date.
template <> inline QString rowText(const models::CallLog& log)
{
    return log.callDate;
}

// The call detail records of the site for a period: the query form above the table, the
// quality figures of the selected call below it. Read only.
class CallLogPage : public TablePage<models::CallLog>
{
public:
    static const QString kPageId;

    CallLogPage() : TablePage(false, false) {}

    QString pageId() const override { return kPageId; }
    QString title() const override { return QStringLiteral("call_log"); }
    QString icon() const override { return QStringLiteral("journal"); }
    bool isSearchable() const override { return false; }

    QWidget* getContent(const PageContext& context) const override;
    QList<TableColumn<models::CallLog>> getColumns(const PageContext& context) const override;
    // The holder's list itself.
    QList<models::CallLog> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const models::CallLog& log, qsizetype) const override { return key(log); }
    std::function<void(const PageContext&, const models::CallLog&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    bool applySearch(state::Container&, const TableRow&, const QStringList&) const override { return true; }

    // Calls that compare equal share their key.
    static QString key(const models::CallLog& log);
    // The status cell: icon, colour and tooltip key.
    static TableCell statusCell(const std::optional<QString>& status);
};

} // namespace halix::ui
