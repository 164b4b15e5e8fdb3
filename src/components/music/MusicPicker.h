#pragma once

#include "components/OrvoCombobox.h"
#include "models/music/OrvoMusic.h"
#include "state/Container.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace halix::ui {

class ActionWidget;

// One entry of the music picker: a file of the library, or none.
struct MusicChoice
{
    std::optional<models::OrvoMusic> music;

    bool operator==(const MusicChoice&) const = default;
    QString toString() const { return music ? music->name : QString(); }
};

// Chooses a music for a form: a none entry and every file of the library, with a search,
// and a button that opens the library dialog. It stores nothing: after `changed` the form
// reads the chosen record (or none) with value() and gives the current one back with setValue().
class MusicPicker : public QWidget
{
    Q_OBJECT

public:
    // Opens the library dialog; replaceable by tests.
    using OpenManager = std::function<void(MusicPicker&)>;

    MusicPicker(state::Container& container, const QString& label, std::optional<models::OrvoMusic> value,
                QWidget* parent = nullptr);

    void setValue(std::optional<models::OrvoMusic> value);
    std::optional<models::OrvoMusic> value() const;

    OrvoCombobox<MusicChoice>* combobox() const { return m_combobox; }
    ActionWidget* playlistButton() const { return m_playlist; }
    void setOpenManager(OpenManager open) { m_openManager = std::move(open); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    state::Container& m_root;
    OpenManager m_openManager;
    state::Subscription m_musics;
    OrvoCombobox<MusicChoice>* m_combobox;
    ActionWidget* m_playlist;
};

} // namespace halix::ui
