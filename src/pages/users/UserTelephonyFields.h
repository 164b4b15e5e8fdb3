/*
 * Declares the form for a user's telephony settings, which reads its choices through the panel and
 * writes changes back through it. The constructor already calls `refresh`; after that, the owner
 * calls `refresh` whenever the user's record has changed.
 */
#pragma once

#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/User.h"

#include <QWidget>

#include <optional>

namespace halix::ui {

class OrvoTextField;
class UserDetailPanel;
// Declared without their definitions, so code that uses the selectors returned below must include
// their header itself.
template <class T> class OrvoCombobox;
template <class T> class OrvoMultiCombobox;

// The telephony tab of a user: numbers, forced dialplan, phones, ringing, display, ring
// time, overflow, simultaneous calls and listening rights.
class UserTelephonyFields : public QWidget
{
public:
    UserTelephonyFields(UserDetailPanel& panel, const models::User& user, QWidget* parent = nullptr);

    // Renews the choices as well as the values, so it also serves when other users, devices or
    // dialplans have changed.
    void refresh(const models::User& user);

    OrvoCombobox<QString>* internalNumberField() const { return m_internal; }
    OrvoCombobox<QString>* sdaInField() const { return m_sdaIn; }
    OrvoCombobox<QString>* sdaOutField() const { return m_sdaOut; }
    OrvoCombobox<QString>* forceDialplanField() const { return m_forceDialplan; }
    OrvoMultiCombobox<QString>* phonesField() const { return m_phones; }
    OrvoCombobox<qint64>* strategyField() const { return m_strategy; }
    OrvoCombobox<qint64>* displayField() const { return m_display; }
    OrvoTextField* customField() const { return m_custom; }
    OrvoCombobox<QString>* ringTimeField() const { return m_ringTime; }
    OrvoCombobox<QString>* overflowField() const { return m_overflow; }
    OrvoCombobox<qint64>* maxCallsField() const { return m_maxCalls; }
    OrvoMultiCombobox<QString>* chanSpyField() const { return m_chanSpy; }

    // The text the custom display field shows for a display choice.
    static QString displayedText(const models::User& user);

private:
    // Fills the lists without selecting anything; `refresh` sets the values afterwards.
    void refreshChoices(const models::User& user);

    // Not owned, and must outlive this widget.
    UserDetailPanel& m_panel;
    // The field pointers are set once in the constructor and stay the same across refreshes.
    OrvoCombobox<QString>* m_internal;
    OrvoCombobox<QString>* m_sdaIn;
    OrvoCombobox<QString>* m_sdaOut;
    OrvoCombobox<QString>* m_forceDialplan;
    OrvoMultiCombobox<QString>* m_phones;
    OrvoCombobox<qint64>* m_strategy;
    OrvoCombobox<qint64>* m_display;
    OrvoTextField* m_custom;
    OrvoCombobox<QString>* m_ringTime;
    OrvoCombobox<QString>* m_overflow;
    OrvoCombobox<qint64>* m_maxCalls;
    OrvoMultiCombobox<QString>* m_chanSpy;
};

} // namespace halix::ui
