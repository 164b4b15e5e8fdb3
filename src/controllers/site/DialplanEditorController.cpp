/*
 * Carries out one prepared change in a fixed order: the dialplan goes to the selection controller,
 * new states replace the held ones, and the notices are shown last, in list order.
 */
#include "controllers/site/DialplanEditorController.h"

#include "constants/Theme.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "utils/NotificationUtils.h"

namespace halix {

void DialplanEditorController::apply(const DialplanEditorChange& change, DialplansSelectionController& selection)
{
    // Both parts are optional, and an absent one leaves its side untouched.
    if (change.dialplan)
        selection.updateState(*change.dialplan);
    if (change.states)
        replace(*change.states);
    state::Container& root = *container();
    for (const DialplanEditorNotice& notice : change.notices) {
        switch (notice.kind) {
        case DialplanEditorNotice::Kind::Success:
            NotificationUtils::displaySuccess(root, notice.key);
            break;
        case DialplanEditorNotice::Kind::Warning:
            NotificationUtils::display(root, kWarningColor, SVGIcon::warning, notice.key);
            break;
        case DialplanEditorNotice::Kind::CreateError:
            // Both error kinds ignore notice.key; the called function is given only the container.
            NotificationUtils::displayCreateError(root);
            break;
        case DialplanEditorNotice::Kind::DeleteError:
            NotificationUtils::displayDeleteError(root);
            break;
        }
    }
}

} // namespace halix
