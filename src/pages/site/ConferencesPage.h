#pragma once

#include "models/ConferenceConfig.h"
#include "pages/abstract/SplitPage.h"

namespace halix::ui {

// One entry of the conference rooms list.
struct ConferenceRow
{
    models::ConferenceConfig conference;

    // The list's text: "conferences.channel", a space and the channel.
    QString toString() const;
    bool operator==(const ConferenceRow&) const = default;
};

// The conference rooms of the site-wide settings: callers, video mode and 22 prompts.
class ConferencesPage : public SplitPage<ConferenceRow>
{
public:
    // A site has at most this many rooms.
    static constexpr int kMaxRooms = 10;

    QString pageId() const override { return QStringLiteral("ConferencesPage"); }
    QString title() const override { return QStringLiteral("conferences"); }
    QString icon() const override { return QStringLiteral("group_meeting_call"); }

    static QString getItemLabel(const models::ConferenceConfig& conference);

    QList<TableColumn<ConferenceRow>> getColumns(const PageContext& context) const override;
    QList<ConferenceRow> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const ConferenceRow& row, qsizetype) const override
    {
        return QString::number(row.conference.conferenceChannel);
    }
    std::function<void(const PageContext&, const ConferenceRow&)> onSelectedImpl() const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, ConferenceRow row) const override;

    // The 22 prompt pickers, in form order.
    static QList<QWidget*> getAudioFields(const PageContext& context, class LiveForm* form);
};

} // namespace halix::ui
