#pragma once

#include "controllers/music/MusicDialogs.h"
#include "models/music/OrvoMusic.h"
#include "state/AsyncHolder.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <memory>

namespace halix {

// The music library of the signed-in site, in the server's order. It loads at creation and
// again whenever the account-state list changes (a site opened, its tokens replaced, a
// sign-out); without a site session it holds a failure.
class MusicController : public state::AsyncHolder<QList<models::OrvoMusic>>
{
public:
    explicit MusicController(state::Container& container);
    ~MusicController() override;

    // Loads the list of the first site session; throws without one or when the answer does
    // not read.
    QCoro::Task<QList<models::OrvoMusic>> loadMusics();

    // Replaces the value by a freshly loaded list, without a loading state in between; a
    // failure reaches the caller and leaves the value as it was. A load started later wins.
    QCoro::Task<> refreshMusics();

    // Uploads one ".mp3" file chosen in the file-open dialog with a freshly refreshed token
    // and reports the outcome (only status 200 succeeds). A cancelled dialog sends nothing.
    QCoro::Task<> addMusic(std::shared_ptr<MusicDialogs> dialogs);

    // Asks for confirmation, listing the references to `music` in the configuration
    // document, then deletes it, reloads the list and clears the references in the store.
    // Ends when the confirmation closed. A failure of the scan or of the dialog reaches the
    // caller.
    QCoro::Task<> removeMusic(std::shared_ptr<MusicDialogs> dialogs, models::OrvoMusic music);

    // The audio file, as bytes, with the first site session's token.
    static QCoro::Task<QByteArray> downloadMusic(state::Container& container, qint64 musicId);
    // The first file of the current music list whose name equals `name` exactly, or none
    // (also while the list loads or after it failed; a failure writes a console line). The
    // caller observes musicControllerProvider to follow the list.
    static std::optional<models::OrvoMusic> getMusicFromName(state::Container& container, const QString& name);

private:
    void reload();
    QCoro::Task<bool> confirmRemoval(models::OrvoMusic music);

    state::Container& m_root;
    state::Subscription m_accounts;
    state::LifetimeGuard m_alive;
};

inline const state::Provider<MusicController> musicControllerProvider{
    .name = "musicController", .create = [](state::Container& c) { return std::make_unique<MusicController>(c); }};

} // namespace halix
