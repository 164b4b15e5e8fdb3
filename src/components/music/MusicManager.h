#pragma once

#include "components/OrvoDialog.h"
#include "controllers/music/MusicDialogs.h"
#include "controllers/music/OrvoMusicPlayerState.h"
#include "models/music/OrvoMusic.h"
#include "state/Container.h"
#include "state/LifetimeGuard.h"

#include <QCoroTask>

#include <memory>

class QTableWidget;

namespace halix::ui {

class LabeledActionButton;
class OrvoMusicPlayer;

// The music library dialog: a table of the site's files (name, duration, play), the player
// below it, an add button and a delete button. A row tap selects its file and plays it.
class MusicManager : public OrvoDialog
{
    Q_OBJECT

public:
    // `dialogs` defaults to the windows over this dialog; `audio` to the platform player.
    explicit MusicManager(state::Container& container, QWidget* parent = nullptr,
                          std::shared_ptr<MusicDialogs> dialogs = {}, std::unique_ptr<AudioPlayer> audio = {});
    ~MusicManager() override;

    QTableWidget* table() const { return m_table; }
    LabeledActionButton* addButton() const { return m_add; }
    LabeledActionButton* deleteButton() const { return m_delete; }
    OrvoMusicPlayer* player() const { return m_playerView; }
    OrvoMusicPlayerState& playerState() { return *m_player; }

    // The row actions, as a tap calls them.
    void tapRow(int row);
    void addMusic();
    void deleteSelected();

private:
    void rebuild();
    QCoro::Task<> removeTask(models::OrvoMusic music);

    state::Container& m_root;
    std::shared_ptr<MusicDialogs> m_dialogs;
    state::Subscription m_musics;
    state::Subscription m_selection;
    QList<models::OrvoMusic> m_shown;
    std::unique_ptr<OrvoMusicPlayerState> m_player;
    QTableWidget* m_table;
    OrvoMusicPlayer* m_playerView;
    LabeledActionButton* m_add;
    LabeledActionButton* m_delete;
    state::LifetimeGuard m_alive;
};

} // namespace halix::ui
