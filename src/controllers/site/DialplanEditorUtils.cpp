/*
 * Turns the editor's buttons into state changes: each action looks up the editor and selection
 * controllers in the container, has the reducer work out a change from the current states, and
 * passes it to the editor's `apply`. Taps and link starts come back as closures that do this when
 * called; deletions run at once and answer from the change's notices.
 */
#include "controllers/site/DialplanEditorUtils.h"

namespace halix {

using R = DialplanEditorReducer;

std::function<void()> DialplanEditorUtils::getOnModuleTapFunction(state::Container& container, ModulePtr module)
{
    // The lookups sit inside the closure so that a button built earlier acts on the states held at
    // the tap. The container is captured by reference and must outlive the closure.
    return [&container, module] {
        auto& editor = container.get(dialplanEditorControllerProvider);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        editor.apply(R::tapModule(editor.get(), selection.selectedDialplan(), module), selection);
    };
}

std::function<void()> DialplanEditorUtils::getCreateLinkFunction(state::Container& container, QString moduleName,
                                                                 QString outputKey)
{
    return [&container, moduleName, outputKey] {
        auto& editor = container.get(dialplanEditorControllerProvider);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        editor.apply(R::startLink(editor.get(), moduleName, outputKey), selection);
    };
}

namespace {

bool applied(const DialplanEditorChange& change, state::Container& container)
{
    auto& editor = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    editor.apply(change, selection);
    // Only a notice of kind `DeleteError` means failure; a change with other notices, or with
    // none, counts as success.
    for (const auto& n : change.notices)
        if (n.kind == DialplanEditorNotice::Kind::DeleteError)
            return false;
    return true;
}

} // namespace

bool DialplanEditorUtils::deleteModule(state::Container& container, const QString& name)
{
    auto& editor = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    return applied(R::deleteModule(editor.get(), selection.selectedDialplan(), name), container);
}

bool DialplanEditorUtils::deleteLink(state::Container& container, const QString& source, const QString& target)
{
    auto& editor = container.get(dialplanEditorControllerProvider);
    auto& selection = container.get(dialplansSelectionControllerProvider);
    return applied(R::deleteLink(editor.get(), selection.selectedDialplan(), source, target), container);
}

} // namespace halix
