#pragma once

#include "models/Device.h"
#include "models/Room.h"
#include "pages/abstract/TablePage.h"

namespace halix::ui {

// One line of the hotel table: the room and the live status of its line.
struct RoomRow
{
    models::Room room;
    models::DeviceStatus status = models::DeviceStatus::Unknown;

    // How the deletion confirmation names the room.
    QString toString() const { return room.affName; }
    bool operator==(const RoomRow&) const = default;
};

// The hotel: one SIP line per room, with the hotel's settings always shown below the table.
class HotelPage : public TablePage<RoomRow>
{
public:
    HotelPage() : TablePage(true, false) {}

    QString pageId() const override { return QStringLiteral("HotelPage"); }
    QString title() const override { return QStringLiteral("hotel"); }
    QString icon() const override { return QStringLiteral("building"); }

    QList<TableColumn<RoomRow>> getColumns(const PageContext& context) const override;
    QList<RoomRow> getData(state::Container& ref) const override;
    state::Subscription listenData(state::Container& ref, std::function<void()> changed) const override;
    SelectionSource getSelectionProvider() const override;
    QString rowKey(const RoomRow& row, qsizetype) const override { return row.room.sip; }
    std::function<void(const PageContext&, const RoomRow&)> onSelectedImpl() const override;
    QWidget* getDetail(const PageContext& context, bool hasSelection) const override;
    QWidget* getDetailImpl(const PageContext& context) const override;
    QCoro::Task<> addAction(const PageContext& context) const override;
    QCoro::Task<> deleteAction(const PageContext& context, RoomRow row) const override;
    QList<QWidget*> getFooterWidgets(const PageContext& context) const override;

    // The footer text: users + rooms / 2 (rounded), " / ", the limit, " " and "devices.in_use".
    static QString counterText(state::Container& ref);
    // The tabs: the hotel's settings, and the selected room's line.
    static QWidget* getGlobalFields(const PageContext& context);
    static QWidget* getLineFields(const PageContext& context);
};

} // namespace halix::ui
