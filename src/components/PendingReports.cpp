#include "components/PendingReports.h"

#include "components/OrvoTextField.h"

#include <QApplication>
#include <QPointer>

namespace halix::ui {

void flushPendingReports(QWidget* root)
{
    if (!root)
        return;
    QList<QPointer<OrvoFieldBase>> fields;
    if (auto* field = qobject_cast<OrvoFieldBase*>(root))
        fields.append(field);
    for (OrvoFieldBase* field : root->findChildren<OrvoFieldBase*>())
        fields.append(field);
    // A report may rebuild views: a field deleted meanwhile is skipped.
    for (const QPointer<OrvoFieldBase>& field : fields)
        if (field)
            field->flushPendingReport();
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

} // namespace halix::ui
