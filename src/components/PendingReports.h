#pragma once

class QWidget;

namespace halix::ui {

// Delivers at once the reports that the fields at or below `root` still hold for their quiet
// period; called before a view shows another record or closes.
void flushPendingReports(QWidget* root);

// The same for the fields of every window. Every action that sends the document or a record,
// or leaves the document, calls it first, so that it works on what the screen shows.
void flushAllPendingReports();

} // namespace halix::ui
