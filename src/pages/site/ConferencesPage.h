#pragma once

#include "controllers/selection/site/ConferencesSelectionController.h"
#include "models/ConferenceConfig.h"
#include "pages/abstract/HeldListPage.h"
#include "pages/abstract/SplitPage.h"

namespace halix::ui {

// One entry of the conference rooms list.
struct ConferenceRow
{
    models::ConferenceConfig conference;

    // The list's text: "conferences.channel", a space and the channel.
    QString toString() const;
    qint64 key() const { return conference.conferenceChannel; }
    bool operator==(const ConferenceRow&) const = default;
};

using ConferencesListPage = HeldListPage<SplitPage<ConferenceRow>, conferencesControllerProvider,
                                         &ConferencesController::conferences, conferencesSelectionControllerProvider>;

// The conference rooms of the site-wide settings: callers, video mode and 22 prompts.
class ConferencesPage : public ConferencesListPage
{
public:
    // A site has at most this many rooms.
    static constexpr int kMaxRooms = 10;

    QString pageId() const override { return QStringLiteral("ConferencesPage"); }
    QString title() const override { return QStringLiteral("conferences"); }
    QString icon() const override { return QStringLiteral("group_meeting_call"); }

    static QString getItemLabel(const models::ConferenceConfig& conference);

    QList<TableColumn<ConferenceRow>> getColumns(const PageContext& context) const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, ConferenceRow row) const override;

    // The 22 prompt pickers, in form order.
    static QList<QWidget*> getAudioFields(const PageContext& context, class LiveForm* form);
};

} // namespace halix::ui
