#pragma once

#include "controllers/UnsavedChangesController.h"

namespace halix::test {

// The "save, discard or stay" question, always answered with the same choice; counts the
// times it was asked.
class ScriptedUnsavedDialog : public UnsavedChangesDialog
{
public:
    explicit ScriptedUnsavedDialog(UnsavedChoice choice) : m_choice(choice) {}
    QCoro::Task<UnsavedChoice> ask() override
    {
        ++asked;
        co_return m_choice;
    }
    int asked = 0;

private:
    UnsavedChoice m_choice;
};

} // namespace halix::test
