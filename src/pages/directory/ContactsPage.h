#pragma once

#include "models/Contact.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// The site's shared contact directory: a table of contacts with their photos, the form of
// the selected contact beside it, and the CSV export, import and delete-all actions. Every
// change is sent to the server at once.
class ContactsPage : public TablePage<models::Contact>
{
public:
    static const QString kPageId;

    ContactsPage() : TablePage(true, true) {}

    QString pageId() const override { return kPageId; }
    QString title() const override { return QStringLiteral("contacts"); }
    QString icon() const override { return QStringLiteral("user_identifier_card"); }

    QList<TableColumn<models::Contact>> getColumns(const PageContext& context) const override;
    QList<models::Contact> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const models::Contact& contact, qsizetype) const override { return QString::number(contact.id); }
    std::function<void(const PageContext&, const models::Contact&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    // Wide enough for the 450-pixel fields and number lists with the margins and scroll bar.
    QWidget* getDetail(const PageContext& context, bool hasSelection) const override
    {
        QWidget* panel = TablePage::getDetail(context, hasSelection);
        if (hasSelection)
            panel->setFixedWidth(kDetailWidth);
        return panel;
    }
    static constexpr int kDetailWidth = 490;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, models::Contact contact) const override;
    QList<QWidget*> getFooterWidgets(const PageContext& context) const override;
    bool columnsFollowSelection() const override { return true; }

    // The footer's actions.
    static QCoro::Task<> exportContacts(state::Container* ref);
    static QCoro::Task<> importContacts(state::Container* ref);
    static void confirmDeleteAll(const PageContext& context);
};

} // namespace halix::ui
