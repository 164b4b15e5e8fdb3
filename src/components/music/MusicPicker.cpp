/*
 * Offers the library's files in a searchable combobox beside a button that opens the library
 * dialog. The entries are built from the music controller's list and built again when that list or
 * the language changes, so files added in the dialog appear here without a direct link between the
 * two widgets.
 */
#include "components/music/MusicPicker.h"

#include "components/Buttons.h"
#include "components/FieldWidth.h"
#include "components/LanguageFollower.h"
#include "components/music/MusicManager.h"
#include "controllers/music/MusicController.h"
#include "utils/music/MusicUtils.h"

#include <QHBoxLayout>

namespace halix::ui {

using models::OrvoMusic;

MusicPicker::MusicPicker(state::Container& container, const QString& label, std::optional<OrvoMusic> value,
                         QWidget* parent)
    : QWidget(parent), m_root(container)
{
    // open() returns at once, so the dialog must delete itself on closing; nothing here keeps a
    // pointer to it.
    m_openManager = [](MusicPicker& picker) {
        auto* manager = new MusicManager(picker.m_root, picker.window());
        manager->setAttribute(Qt::WA_DeleteOnClose);
        manager->open();
    };
    FieldWidth::apply(this, kFieldWidth);
    m_playlist = new ActionWidget(Icon::playlist, color(colors::primary), {}, this, 32, 4);
    // The member is read at the moment of the tap, so a replacement given to setOpenManager()
    // after construction takes effect.
    connect(m_playlist, &ActionWidget::tapped, this, [this] { m_openManager(*this); });

    OrvoCombobox<MusicChoice>::Options options;
    options.withSearch = true;
    // The 8 is the row spacing set below: combobox, gap and button together fill exactly
    // kFieldWidth, and both numbers must change together.
    options.width = kFieldWidth - m_playlist->width() - 8;
    // A long name is cut in the list rather than widening it past the picker.
    options.listWidth = kFieldWidth;
    m_combobox = new OrvoCombobox<MusicChoice>({}, label, MusicChoice{std::move(value)}, options, this);
    connect(m_combobox, &ComboboxField::changed, this, &MusicPicker::changed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_combobox);
    row->addWidget(m_playlist, 0, Qt::AlignVCenter);

    m_musics = m_root.get(musicControllerProvider).listen([this] { rebuild(); });
    rebuild();
    // The none entry holds translated text, so it has to be built again in the new language.
    LanguageFollower::onChange(this, [this] { rebuild(); });
}

void MusicPicker::rebuild()
{
    OrvoCombobox<MusicChoice>::Values values;
    const QString none = translate(QStringLiteral("shared.none_f"));
    values.append({MusicChoice{}, ComboboxValue::Simple(none)});
    for (const OrvoMusic& music :
         MusicUtils::shownMusics(m_root.get(musicControllerProvider).get(), QStringLiteral("Music picker error : ")))
        values.append({MusicChoice{music}, ComboboxValue::Simple(music.name)});
    m_combobox->setValues(std::move(values));
}

void MusicPicker::setValue(std::optional<OrvoMusic> value)
{
    m_combobox->setValue(MusicChoice{std::move(value)});
}

std::optional<OrvoMusic> MusicPicker::value() const
{
    // Both an absent choice and the none entry, a choice without music, come out as an empty
    // optional.
    const auto& choice = m_combobox->value();
    return choice ? choice->music : std::nullopt;
}

} // namespace halix::ui
