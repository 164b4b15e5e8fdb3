/*
 * Binds the music list and its elements to their JSON keys; reading or writing the list passes
 * through both tables, as the codec of each element calls the element's own table.
 */
#include "models/music/OrvoMusic.h"

namespace halix::models {

using namespace json;

const Fields<OrvoMusic>& OrvoMusic::jsonFields()
{
    static const Fields<OrvoMusic> f{
        required("music_id", &OrvoMusic::musicId),
        required("name", &OrvoMusic::name),
        required("duration", &OrvoMusic::duration),
    };
    return f;
}

const Fields<OrvoMusics>& OrvoMusics::jsonFields()
{
    static const Fields<OrvoMusics> f{required("musics_infos", &OrvoMusics::musicsInfos)};
    return f;
}

OrvoMusics OrvoMusics::fromJson(const Json& value)
{
    return read<OrvoMusics>(value);
}

Json OrvoMusics::toJson() const
{
    return write(*this);
}

} // namespace halix::models
