#pragma once

#include "models/DriverDataResume.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace halix {

// The driver catalogue: the console's three entries (the two softphones and unified
// communication) followed by the server's drivers, and the two softphone pictures. Loads at
// creation.
class DriversResumeController : public state::AsyncHolder<QList<models::DriverDataResume>>
{
public:
    explicit DriversResumeController(state::Container& container);
    ~DriversResumeController() override;

    // The console's own entries, always first.
    static QList<models::DriverDataResume> consoleEntries();

    // Starts the picture downloads with the site token, then fetches the catalogue.
    QCoro::Task<QList<models::DriverDataResume>> fetchDriver();

    // Starts the two softphone picture downloads and returns at once; a failure leaves its
    // picture unset and writes one console line.
    void initSoftphoneImages(const QString& token);

    // The first entry of the loaded catalogue named exactly `name`. Nothing while loading,
    // after a failure (written to the console once per failed load) or when none matches.
    std::optional<models::DriverDataResume> getDriver(const QString& name) const;

    const std::optional<QByteArray>& softphoneVDImage() const { return m_softphoneVDImage; }
    const std::optional<QByteArray>& softphoneVMImage() const { return m_softphoneVMImage; }

private:
    QCoro::Task<> downloadImage(QString token, QString path, bool desktop);

    state::Container& m_root;
    std::optional<QByteArray> m_softphoneVDImage;
    std::optional<QByteArray> m_softphoneVMImage;
    mutable quint64 m_reportedGeneration = 0;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<DriversResumeController> driversResumeControllerProvider{
    .name = "driversResumeController",
    .create = [](state::Container& c) { return std::make_unique<DriversResumeController>(c); }};

} // namespace halix
