/*
 * Ties a table of music files to a player through state kept in the container: the music list and
 * the current selection. A row tap writes the selection and then starts the player, while a
 * listener on the selection enables or disables the delete button. Adding and removing go through
 * the music controller as coroutines, and a change of its list comes back through the other
 * listener, which fills the table again. The table is thus not edited directly after an add or a
 * delete. The destructor takes these links apart in a fixed order.
 */
#include "components/music/MusicManager.h"

#include "components/AppTheme.h"

#include "components/Buttons.h"
#include "components/ElidedLabel.h"
#include "components/IconPainter.h"
#include "components/RunWhileDisabled.h"
#include "components/music/OrvoMusicPlayer.h"
#include "components/music/WidgetMusicDialogs.h"
#include "controllers/music/MusicController.h"
#include "controllers/music/MusicSelectionController.h"
#include "utils/Console.h"
#include "utils/DateTimeUtils.h"
#include "utils/NotificationUtils.h"
#include "utils/Tasks.h"
#include "utils/music/MusicUtils.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace halix::ui {

using models::OrvoMusic;

namespace {

const QString kListError = QStringLiteral("Music picker error : ");

// Setting only the enabled flag replaces the item's defaults, so the cell can be tapped but not
// selected, edited or dragged.
QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

MusicManager::MusicManager(state::Container& container, QWidget* parent, std::shared_ptr<MusicDialogs> dialogs,
                           std::unique_ptr<AudioPlayer> audio)
    : OrvoDialog(new QWidget, translate(QStringLiteral("music_manager")), Icon::playlist, true, parent),
      m_root(container),
      m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<WidgetMusicDialogs>(this))
{
    // Every opening starts with no selection.
    m_root.get(musicSelectionControllerProvider).set(std::nullopt);
    // Has to exist before the player view below, which is built on a reference to it.
    m_player = std::make_unique<OrvoMusicPlayerState>(m_root, audio ? std::move(audio) : AudioPlayer::create());

    QWidget* body = content();
    // The margins are added on top of the usable area: 800 + 2 * 16 gives 832 wide and 600 + 2 *
    // 16 gives 632 high.
    body->setFixedSize(800 + 2 * 16, 600 + 2 * 16);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);

    m_table = new QTableWidget(0, 3, body);
    // Named before anything polishes it, so that its style sheet rules apply.
    m_table->setObjectName(QStringLiteral("musicTable"));
    roundHeadingCorners(*m_table);
    m_table->setHorizontalHeaderLabels(
        {translate(QStringLiteral("shared.name")), translate(QStringLiteral("shared.duration")), QString()});
    m_table->setHorizontalHeaderItem(
        2, new QTableWidgetItem(tintedIcon(Icon::play, color(colors::lightGrey), QSize(20, 20)), QString()));
    // The name column takes whatever width the duration and the 48 pixel play column leave.
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(2, 48);
    m_table->verticalHeader()->hide();
    // A tap selects the file for the player and the delete button; the table itself draws no
    // selection and, taking no focus, no focus frame on the tapped cell.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setWordWrap(false);
    // The column is ignored, so a tap on the name or the duration plays the file just as the play
    // icon does.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { tapRow(row); });
    column->addWidget(m_table, 1);

    m_playerView = new OrvoMusicPlayer(*m_player, body);
    column->addWidget(m_playerView);

    auto* buttons = new QHBoxLayout;
    m_add = new LabeledActionButton(QStringLiteral("shared.add"), true, Icon::add, color(colors::success), body);
    connect(m_add, &LabeledActionButton::tapped, this, [this] { addMusic(); });
    m_delete = new LabeledActionButton(QStringLiteral("shared.delete"), true, Icon::trash, color(colors::error), body);
    connect(m_delete, &LabeledActionButton::tapped, this, [this] { deleteSelected(); });
    buttons->addWidget(m_add);
    buttons->addStretch();
    buttons->addWidget(m_delete);
    column->addLayout(buttons);

    m_musics = m_root.get(musicControllerProvider).listen([this] { rebuild(); });
    // The table shows no selection: only the delete button follows it.
    m_selection = m_root.get(musicSelectionControllerProvider).listen([this] {
        m_delete->setEnabled(m_root.get(musicSelectionControllerProvider).get().has_value());
    });
    // Fills the table and sets the delete button's first state without waiting for a change in the
    // list.
    rebuild();
}

// Left to the reverse order of declaration, m_player would go before the two subscriptions. Here
// they are dropped first, so that stopping the playback cannot lead back into rebuild() or the
// delete button. The player view is still there when its state goes, so its own destruction must
// not use that state.
MusicManager::~MusicManager()
{
    m_alive.end();
    m_musics = {};
    m_selection = {};
    m_player.reset(); // stops the playback
}

void MusicManager::rebuild()
{
    // Row n of the table shows m_shown[n]; tapRow() relies on this, so the list and the rows must
    // be replaced together.
    m_shown = MusicUtils::shownMusics(m_root.get(musicControllerProvider).get(), kListError);
    m_table->setRowCount(0);
    if (m_shown.isEmpty()) {
        // This row is only a message and m_shown stays empty, so tapRow(0) finds 0 >= 0 and
        // ignores a tap on it.
        m_table->setRowCount(1);
        m_table->setItem(0, 0, textItem(translate(QStringLiteral("shared.no_data"))));
        m_table->setItem(0, 1, textItem({}));
        m_table->setItem(0, 2, textItem({}));
    } else {
        m_table->setRowCount(int(m_shown.size()));
        const QIcon play = tintedIcon(Icon::play, color(colors::primary), QSize(20, 20));
        for (int row = 0; row < m_shown.size(); ++row) {
            const OrvoMusic& music = m_shown[row];
            QTableWidgetItem* name = textItem(boundedText(music.name));
            name->setToolTip(tooltipText(music.name));
            m_table->setItem(row, 0, name);
            m_table->setItem(row, 1, textItem(DateTimeUtils::secondsToTimeString(music.duration)));
            auto* playItem = new QTableWidgetItem(play, QString());
            playItem->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, 2, playItem);
        }
    }
    m_delete->setEnabled(m_root.get(musicSelectionControllerProvider).get().has_value());
}

void MusicManager::tapRow(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    // readMusic() is given no file, so the selection has to be in place before it is called.
    m_root.get(musicSelectionControllerProvider).set(m_shown[row]);
    m_player->readMusic();
}

void MusicManager::addMusic()
{
    MusicController& controller = m_root.get(musicControllerProvider);
    // A shared copy keeps the dialogs alive for the coroutine even if this object goes while the
    // add is still waiting.
    std::shared_ptr<MusicDialogs> dialogs = m_dialogs;
    runWhileDisabled(
        m_add,
        [&controller, dialogs] {
            // The inner lambda captures nothing and takes parameters because a coroutine copies
            // its parameters into its frame, while captures stay in the lambda object, which may
            // be gone when the coroutine resumes.
            return [](MusicController& controller, std::shared_ptr<MusicDialogs> dialogs) -> QCoro::Task<> {
                try {
                    auto adding = controller.addMusic(std::move(dialogs));
                    co_await std::move(adding);
                } catch (const std::exception& e) {
                    // Reported nowhere else; the dialog stays as it was.
                    Console::write(QString::fromUtf8(e.what()));
                }
            }(controller, dialogs);
        },
        this);
}

void MusicManager::deleteSelected()
{
    // A copy, since the selection is cleared below before the removal task gets the record.
    const auto selected = m_root.get(musicSelectionControllerProvider).get();
    if (!selected)
        return;
    // Playback stops and the selection is emptied before the removal starts, which also disables
    // the delete button through its listener. If the removal fails, the selection stays empty.
    m_player->stopMusic();
    m_root.get(musicSelectionControllerProvider).set(std::nullopt);
    startDetached(removeTask(*selected), this);
}

// Takes the record by value so that the coroutine's frame owns it across the wait.
QCoro::Task<> MusicManager::removeTask(OrvoMusic music)
{
    // Copied out of the members before the wait, so the error handling after it uses the container
    // and not this dialog.
    state::Container& root = m_root;
    std::shared_ptr<MusicDialogs> dialogs = m_dialogs;
    try {
        auto removal = root.get(musicControllerProvider).removeMusic(std::move(dialogs), std::move(music));
        co_await std::move(removal);
    } catch (const std::exception& e) {
        Console::write(QString::fromUtf8(e.what()));
        NotificationUtils::displayDeleteError(root);
    }
}

} // namespace halix::ui
