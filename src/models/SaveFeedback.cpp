/*
 * Holds the field tables for the three nested levels of a save's answer: the feedback, its
 * optional alert block, and the single alerts in that block's two lists.
 */
#include "models/SaveFeedback.h"

namespace halix {

const json::Fields<SaveFeedbackAlert>& SaveFeedbackAlert::jsonFields()
{
    static const json::Fields<SaveFeedbackAlert> fields{
        json::required("message", &SaveFeedbackAlert::message),
        json::optional("params", &SaveFeedbackAlert::params),
    };
    return fields;
}

const json::Fields<SaveFeedbackAlerts>& SaveFeedbackAlerts::jsonFields()
{
    // Each list falls back to empty by itself, so a block with only "errors" still reads, and
    // isEmpty() needs no test for a missing list.
    static const json::Fields<SaveFeedbackAlerts> fields{
        json::defaulted("warnings", &SaveFeedbackAlerts::warnings, QList<SaveFeedbackAlert>{}),
        json::defaulted("errors", &SaveFeedbackAlerts::errors, QList<SaveFeedbackAlert>{}),
    };
    return fields;
}

const json::Fields<SaveFeedback>& SaveFeedback::jsonFields()
{
    static const json::Fields<SaveFeedback> fields{
        json::required("result", &SaveFeedback::result),
        json::required("message", &SaveFeedback::message),
        json::optional("alert", &SaveFeedback::alert),
    };
    return fields;
}

} // namespace halix
