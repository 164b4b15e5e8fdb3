#pragma once

#include "pages/abstract/TablePage.h"
#include "pages/utilities/CallLogEntry.h"

namespace halix::ui {

// The call detail records of the site for a period: the query form above the table, the
// quality figures of the selected call below it. Read only.
class CallLogPage : public TablePage<CallLogEntry>
{
public:
    static const QString kPageId;

    CallLogPage() : TablePage(false, false) {}

    QString pageId() const override { return kPageId; }
    QString title() const override { return QStringLiteral("call_log"); }
    QString icon() const override { return QStringLiteral("journal"); }
    bool isSearchable() const override { return false; }

    QWidget* getContent(const PageContext& context) const override;
    QList<TableColumn<CallLogEntry>> getColumns(const PageContext& context) const override;
    QList<CallLogEntry> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const CallLogEntry& entry, qsizetype) const override { return key(entry.log); }
    std::function<void(const PageContext&, const CallLogEntry&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    bool applySearch(state::Container&, const TableRow&, const QStringList&) const override { return true; }

    // Calls that compare equal share their key.
    static QString key(const models::CallLog& log);
    // The status cell: icon, colour and tooltip key.
    static TableCell statusCell(const std::optional<QString>& status);

private:
    // The rows of the list held now, computed once per reply.
    mutable QList<models::CallLog> m_shownList;
    mutable QList<CallLogEntry> m_entries;
};

} // namespace halix::ui
