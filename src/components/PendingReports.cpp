#include "components/PendingReports.h"

#include "components/OrvoTextField.h"

#include <QApplication>
#include <QPointer>

namespace halix::ui {

namespace {

// Runs `act` on each field at or below `root`. What it does may rebuild views: a field deleted
// meanwhile is skipped.
template <class Act> void forEachField(QWidget* root, Act act)
{
    if (!root)
        return;
    QList<QPointer<OrvoFieldBase>> fields;
    if (auto* field = qobject_cast<OrvoFieldBase*>(root))
        fields.append(field);
    for (OrvoFieldBase* field : root->findChildren<OrvoFieldBase*>())
        fields.append(field);
    for (const QPointer<OrvoFieldBase>& field : fields)
        if (field)
            act(*field);
}

} // namespace

void flushPendingReports(QWidget* root)
{
    forEachField(root, [](OrvoFieldBase& field) { field.flushPendingReport(); });
}

void flushAllPendingReports()
{
    // A report may close a window too.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        flushPendingReports(window);
}

void dropPendingEdits(QWidget* root)
{
    forEachField(root, [](OrvoFieldBase& field) { field.dropEdit(); });
}

} // namespace halix::ui
