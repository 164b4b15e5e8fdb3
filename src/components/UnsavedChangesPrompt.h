#pragma once

#include "controllers/UnsavedChangesController.h"

#include <QPointer>
#include <QWidget>

namespace halix::ui {

// The dialog that asks what to do with unsaved edits: save, discard or stay. Closing it
// without an answer means stay.
class UnsavedChangesPrompt : public UnsavedChangesDialog
{
public:
    explicit UnsavedChangesPrompt(QWidget* parent) : m_parent(parent) {}
    QCoro::Task<UnsavedChoice> ask() override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace halix::ui
