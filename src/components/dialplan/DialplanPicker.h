#pragma once

#include "components/OrvoCombobox.h"
#include "state/Container.h"

namespace halix::ui {

// The dialplan combobox of the site pages, with a button that opens the chosen dialplan in
// the editor. The button is hidden for a restricted login without the dialplans right.
class DialplanPicker
{
public:
    using Values = OrvoCombobox<QString>::Values;

    // A dialplan choice with a button that opens the shown dialplan in the editor; the choice
    // reports through its `changed` signal.
    static OrvoCombobox<QString>* Standard(state::Container& ref, Values values, const QString& label,
                                           std::optional<QString> value, bool visible = true,
                                           QWidget* parent = nullptr);

    // Whether the signed-in site may open the editor from a picker.
    static bool editorAllowed(state::Container& ref);

    // Opens the editor on the first listed dialplan named `name`; an empty or unknown name
    // does nothing. Returns whether it opened.
    static bool openEditor(state::Container& ref, const QString& name, QWidget* parent);
};

} // namespace halix::ui
