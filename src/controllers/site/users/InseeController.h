#pragma once

#include "models/InseeData.h"
#include "state/Container.h"
#include "state/Holder.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace halix {

// The communes found by the latest search of the commune selector; empty at first.
class InseeController : public state::Holder<models::InseeDataList>
{
public:
    InseeController() = default;
    ~InseeController() override { m_alive.end(); }

    // A search shorter than this sends nothing.
    static constexpr int kMinSearchLength = 3;

    // The department choices: "" (none), "01" to "19", "2A", "2B", "20" to "95", "971" to "976".
    static QStringList departmentCodes();

    // The lookup address: <base>/communes/?nom=<name>[&codeDepartement=<department>], both
    // values percent-encoded as query values; the department only when one is chosen.
    static QUrl searchUrl(const QString& name, const QString& department);

    // Asks the geographic service (no Authorization header, outside the REST client's token
    // refresh) for the communes matching `name`. Gives true when the answer became the value;
    // false when a later search was started meanwhile, whose answer alone may replace the
    // value. A failure throws ApiError ("APIUtils (communes/?nom=...): ...") and leaves the
    // value as it was.
    QCoro::Task<bool> loadData(QString name, QString department);

    // The selector's search: a text shorter than kMinSearchLength sends nothing and gives
    // false; otherwise loadData.
    QCoro::Task<bool> search(QString text, QString department);

private:
    quint64 m_sequence = 0;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<InseeController> inseeControllerProvider{.name = "inseeController"};

} // namespace halix
