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
// and a button that opens the library dialog. It stores nothing: the form gets the chosen
// record (or none) through `onChanged` and gives the current one back with setValue().
class MusicPicker : public QWidget
{
public:
    using OnChanged = std::function<void(std::optional<models::OrvoMusic>)>;
    // Opens the library dialog; replaceable by tests.
    using OpenManager = std::function<void(MusicPicker&)>;

    MusicPicker(state::Container& container, const QString& label, std::optional<models::OrvoMusic> value,
                OnChanged onChanged, QWidget* parent = nullptr);

    void setValue(std::optional<models::OrvoMusic> value);
    std::optional<models::OrvoMusic> value() const;

    OrvoCombobox<MusicChoice>* combobox() const { return m_combobox; }
    ActionWidget* playlistButton() const { return m_playlist; }
    void setOpenManager(OpenManager open) { m_openManager = std::move(open); }

private:
    void rebuild();

    state::Container& m_root;
    OnChanged m_onChanged;
    OpenManager m_openManager;
    state::Subscription m_musics;
    OrvoCombobox<MusicChoice>* m_combobox;
    ActionWidget* m_playlist;
};

} // namespace halix::ui
