#pragma once

#include "models/dialplan/DialplanModule.h"
#include "state/Container.h"
#include "utils/dialplan/DialplanLink.h"
#include "utils/dialplan/DialplanPath.h"

#include <QWidget>

class QLabel;

namespace halix {
struct DialplanEditorChange;
}

namespace halix::ui {

class DialplanEnlargedCell;

// The open path panel: the title, the picked link from its module to its target (or to the
// "+" of an output that leads nowhere), the cell enlarged three times, and the actions.
class PathLinkView : public QWidget
{
    Q_OBJECT
public:
    PathLinkView(state::Container& container, QList<DialplanPath> paths, std::optional<DialplanLink> link,
                 ModulePtr fromModule, ModulePtr toModule, bool isPathHover, QWidget* parent = nullptr);

    QString titleText() const;
    // Whether the link box is shown.
    bool showsLink() const;
    // The right-hand tile: "" (no link box), "module" or "noexit".
    QString targetKind() const;
    // The action offered: "" (none), "none_f" or "delete".
    QString actionKind() const;
    QWidget* fromTile() const { return m_fromTile; }
    QWidget* toTile() const { return m_toTile; }
    QWidget* deleteButton() const { return m_delete; }
    DialplanEnlargedCell* enlargedCell() const { return m_cell; }

private:
    void apply(const DialplanEditorChange& change);
    void openModule(const ModulePtr& module);

    state::Container& m_container;
    std::optional<DialplanLink> m_link;
    ModulePtr m_from;
    ModulePtr m_to;
    bool m_clicked;
    QLabel* m_title;
    QWidget* m_linkBox = nullptr;
    QWidget* m_fromTile = nullptr;
    QWidget* m_toTile = nullptr;
    QWidget* m_delete = nullptr;
    QWidget* m_none = nullptr;
    DialplanEnlargedCell* m_cell;
};

} // namespace halix::ui
