/*
 * Renders editor states, dialplans and notices as short strings, so that a test can compare a
 * whole situation with one literal. Lists are rendered entry by entry in their own order and
 * joined with blanks, so an empty list gives an empty string. The links in a dialplan's text come
 * from linksText in EditorTestModules.h.
 */
#pragma once

// Text forms of editor states and dialplans for the tables.

#include "EditorTestModules.h"
#include "utils/dialplan/editor/DialplanEditorReducer.h"

namespace halix::test {

inline QString stateText(const DialplanEditorStatePtr& s)
{
    const auto hover = [](bool h) { return h ? QStringLiteral("hover") : QStringLiteral("click"); };
    if (auto m = std::dynamic_pointer_cast<const ModuleDetailDES>(s))
        return QStringLiteral("Module(%1,%2,%3)").arg(m->module->name, hover(m->isHover)).arg(m->pageIndex);
    // An unlinked path at 3,4 opened by a click reads "Path(3,4,click,link=none)"; ",pathHover"
    // follows the link only when isPathHover is set.
    if (auto p = std::dynamic_pointer_cast<const PathDetailDES>(s))
        return QStringLiteral("Path(%1,%2,%3,link=%4%5)")
            .arg(p->x)
            .arg(p->y)
            .arg(hover(p->isHover), p->link ? p->link->pathKey : QStringLiteral("none"),
                 p->isPathHover ? QStringLiteral(",pathHover") : QString());
    if (auto b = std::dynamic_pointer_cast<const SelectBoundModuleDES>(s))
        return QStringLiteral("Bound(%1,%2)").arg(b->moduleName, b->outputKey);
    if (auto n = std::dynamic_pointer_cast<const SelectNewModuleDES>(s))
        return QStringLiteral("New(%1)").arg(n->module->name);
    if (std::dynamic_pointer_cast<const ShowUnavailableTilesDES>(s))
        return QStringLiteral("Unavailable");
    // Reached by a null state, which fails every cast, and by a state type without a branch above.
    return QStringLiteral("?");
}

inline QString statesText(const DialplanEditorStates& states)
{
    QStringList parts;
    for (const auto& s : states)
        parts << stateText(s);
    return parts.join(QLatin1Char(' '));
}

// "name@x,y>links" per module, separated by blanks.
inline QString dialplanText(const Dialplan& d)
{
    QStringList parts;
    for (const ModulePtr& m : d.modules) {
        QString text = QStringLiteral("%1@%2,%3").arg(m->name).arg(m->xPos).arg(m->yPos);
        const QString links = linksText(m);
        // A conditional module without targets still gives "/", so it reads "Module1@60,4>/".
        if (!links.isEmpty())
            text += QLatin1Char('>') + links;
        // The asterisk comes last, with or without links.
        if (m->shared)
            text += QLatin1Char('*');
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

inline QString noticesText(const QList<DialplanEditorNotice>& notices)
{
    QStringList parts;
    for (const auto& n : notices) {
        // Only successes and warnings carry their key; the two errors are told apart by kind
        // alone.
        switch (n.kind) {
        case DialplanEditorNotice::Kind::Success:
            parts << QStringLiteral("success:") + n.key;
            break;
        case DialplanEditorNotice::Kind::Warning:
            parts << QStringLiteral("warning:") + n.key;
            break;
        case DialplanEditorNotice::Kind::CreateError:
            parts << QStringLiteral("create_error");
            break;
        case DialplanEditorNotice::Kind::DeleteError:
            parts << QStringLiteral("delete_error");
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace halix::test
