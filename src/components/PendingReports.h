#pragma once

class QWidget;

namespace halix::ui {

// Delivers at once the reports that the fields at or below `root` still hold for their quiet
// period; called before a view shows another record or closes.
void flushPendingReports(QWidget* root);

} // namespace halix::ui
