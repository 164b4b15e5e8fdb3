#pragma once

// A crowded dialplan for the benchmarks and the editor tool.

#include "models/dialplan/StartModule.h"
#include "models/dialplan/module/classic/wait/WaitModule.h"
#include "models/dialplan/module/conditional/day_night/DayNightModule.h"
#include "models/dialplan/module/conditional/personal_status/PersonalStatusModule.h"
#include "models/dialplan/module/conditional/rai/RAIModule.h"
#include "models/dialplan/module/only_out/hangup/HangupModule.h"

namespace halix::bench {

inline QString nameOf(int i)
{
    return QStringLiteral("Module%1").arg(i);
}

template <class T> inline std::shared_ptr<T> made(int i, double x, double y)
{
    auto m = std::make_shared<T>();
    m->name = nameOf(i);
    m->xPos = x;
    m->yPos = y;
    return m;
}

// `rows` rows of `columns` modules, 4 columns and 3 rows apart, each linked to modules of the
// next row; every third module is a condition, a voice menu or a status module, so the grid
// is crowded and many paths have to go around modules.
inline QList<ModulePtr> crowdedDialplan(int columns, int rows)
{
    QList<ModulePtr> modules;
    auto start = std::make_shared<StartModule>(nameOf(0), 60, 1);
    start->next = nameOf(1);
    modules.append(start);
    const int x0 = 60 - 2 * columns;
    auto at = [&](int row, int column) { return 1 + row * columns + ((column % columns) + columns) % columns; };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int i = at(row, column);
            const double x = x0 + 4 * column;
            const double y = 4 + 3 * row;
            const bool last = row + 1 == rows;
            const QString below = nameOf(at(row + 1, column));
            const QString left = nameOf(at(row + 1, column - 1));
            const QString right = nameOf(at(row + 1, column + 1));
            if (last) {
                modules.append(made<HangupModule>(i, x, y));
            } else if (i % 9 == 3) {
                auto m = made<DayNightModule>(i, x, y);
                m->onTrue = left;
                m->onFalse = right;
                modules.append(m);
            } else if (i % 9 == 6) {
                auto m = made<RAIModule>(i, x, y);
                m->timeout = 5;
                m->allChoices = {{QString(), QStringLiteral("1"), left}, {QString(), QStringLiteral("2"), right}};
                m->onTimeout = below;
                modules.append(m);
            } else if (i % 9 == 0) {
                auto m = made<PersonalStatusModule>(i, x, y);
                m->onIdle = left;
                m->onBusy = below;
                modules.append(m);
            } else {
                auto m = made<WaitModule>(i, x, y);
                m->next = (i % 2) ? below : right;
                modules.append(m);
            }
        }
    }
    return modules;
}

} // namespace halix::bench
