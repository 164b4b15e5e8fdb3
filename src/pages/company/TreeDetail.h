#pragma once

#include "models/tree/TreeChild.h"
#include "pages/abstract/PageInterface.h"

#include <QWidget>

class QTabWidget;

namespace halix::ui {

class LabeledActionButton;
class TreePage;

// The selected node's parameters: the level badge, one tab per part of its details (seven
// for a site, two for a provider, one otherwise) and the save and delete buttons.
class TreeDetail : public QWidget
{
    Q_OBJECT

public:
    TreeDetail(std::shared_ptr<const TreePage> page, const PageContext& context, const TreeChild& node,
               QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    LabeledActionButton* saveButton() const { return m_save; }
    LabeledActionButton* deleteButton() const { return m_delete; }

    // The badge's text: the level and, for a site, its sales model.
    static QString badgeText(const TreeChild& node, qint64 salesModel);

private:
    QTabWidget* m_tabs;
    LabeledActionButton* m_save;
    LabeledActionButton* m_delete;
};

} // namespace halix::ui
