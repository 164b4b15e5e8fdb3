#pragma once

class QWidget;

namespace halix::ui {

// Delivers at once the reports that the fields at or below `root` still hold for their quiet
// period; called before a view shows another record or closes.
void flushPendingReports(QWidget* root);

// The same for the fields of every window. Every action that sends the document or a record,
// or leaves the document, calls it first, so that it works on what the screen shows.
void flushAllPendingReports();

// A user's action that sets values anew (a reset, ignoring the changes, cancelling a proposal):
// the fields at or below `root` drop the edits they hold, refused or waiting, and show their
// owner's value again. Called before the action writes, so that no waiting edit lands after it.
void dropPendingEdits(QWidget* root);

} // namespace halix::ui
