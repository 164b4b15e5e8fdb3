/*
 * Shows one supervision key as a row, with its position and delete button on the left and its
 * kind, action and label on the right. The constructor chooses the action control from the key's
 * kind, which is fixed for the card's life, and ends with refresh() to fill it. Edits are not kept
 * here: each handler hands the card's index and the new value to the owning tab. refresh() brings
 * stored values back into the same widgets, so a key of another kind or position needs a new card.
 */
#include "pages/users/BlfKeyCard.h"

#include "components/Buttons.h"
#include "components/IconPainter.h"
#include "components/LanguageFollower.h"
#include "components/OrvoCombobox.h"
#include "components/OrvoTextField.h"
#include "pages/users/UserSupervisionFields.h"
#include "utils/users/BlfKeyUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace halix::ui {

using models::BlfKey;
using models::BlfKeyType;
using models::BlfKeyTypeEnum;

namespace {

ComboboxValue iconEntry(const QString& iconName, const QString& text)
{
    // A name that matches no icon shows a circle, so the entry still has its picture.
    const Icon icon = iconFromName(iconName).value_or(Icon::circle);
    // The first member is a function that makes a new line at each call. It captures the icon and
    // text by value because it can run after iconEntry() has returned.
    return ComboboxValue{[icon, text] {
                             auto* line = new QWidget;
                             auto* row = new QHBoxLayout(line);
                             row->setContentsMargins(0, 0, 0, 0);
                             row->setSpacing(8);
                             row->addWidget(new IconLabel(icon, color(colors::primary), {16, 16}));
                             row->addWidget(plainTextView(text), 1);
                             return line;
                         },
                         text, text};
}

// The order here is the order of the entries in the type combobox, and a kind missing from it
// could not be chosen there.
const QList<BlfKeyTypeEnum>& kinds()
{
    static const QList<BlfKeyTypeEnum> all = {BlfKeyTypeEnum::None,          BlfKeyTypeEnum::Line,
                                              BlfKeyTypeEnum::Internal,      BlfKeyTypeEnum::Advanced,
                                              BlfKeyTypeEnum::Internal_Code, BlfKeyTypeEnum::Custom};
    return all;
}

// None and Line are the kinds left out: their label is shown in a disabled field.
bool labelEditable(BlfKeyTypeEnum kind)
{
    return kind == BlfKeyTypeEnum::Internal || kind == BlfKeyTypeEnum::Advanced ||
           kind == BlfKeyTypeEnum::Internal_Code || kind == BlfKeyTypeEnum::Custom;
}

} // namespace

BlfKeyCard::BlfKeyCard(UserSupervisionFields& tab, int index, const BlfKey& key, const models::AccountConfig& document,
                       QWidget* parent)
    : QFrame(parent), m_tab(tab), m_index(index), m_kind(key.keyType().value)
{
    setObjectName(QStringLiteral("blfKeyCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(16);

    auto* left = new QVBoxLayout;
    m_position = new QLabel(QString::number(index));
    m_position->setObjectName(QStringLiteral("blfKeyPosition"));
    m_position->setFont(appFont(16, true));
    left->addWidget(m_position, 0, Qt::AlignHCenter);
    // The handlers below capture the tab and the index by value, so they keep reporting the
    // position the card was built with.
    UserSupervisionFields* owner = &tab;
    auto* remove = new ActionWidget(Icon::trash, color(colors::error), QStringLiteral("shared.delete"));
    connect(remove, &ActionWidget::tapped, this, [owner, index] { owner->confirmRemoval(index); });
    remove->setObjectName(QStringLiteral("blfKeyDelete"));
    left->addWidget(remove, 0, Qt::AlignHCenter);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    // The texts are translated while the list is built, so the same function serves the first fill
    // and each language change. refresh() sets this field's value but not its list, which is why
    // the field follows the language by itself.
    const auto kindValues = [] {
        OrvoCombobox<int>::Values values;
        for (BlfKeyTypeEnum kind : kinds()) {
            const BlfKeyType type{kind};
            values.append({int(kind), iconEntry(type.iconName(), translate(type.labelKey()))});
        }
        return values;
    };
    m_kindField =
        OrvoCombobox<int>::Standard(kindValues(), QStringLiteral("shared.type"), int(m_kind), true, 300, false);
    LanguageFollower::onChange(m_kindField, [field = m_kindField, kindValues] { field->setValues(kindValues()); });
    m_kindField->setObjectName(QStringLiteral("blfKeyKind"));
    // The combobox holds the kind as an int, cast back here. Choosing one leaves m_kind and the
    // action control as they are; the tab receives the request.
    connect(m_kindField, &ComboboxField::changed, this, [this, owner, index] {
        if (const std::optional<int>& kind = m_kindField->value())
            owner->setKind(index, BlfKeyTypeEnum(*kind));
    });
    right->addWidget(m_kindField);

    // Just one of the two action controls is made and the other pointer stays null, which is what
    // refresh() and refreshChoices() test.
    if (m_kind == BlfKeyTypeEnum::Internal || m_kind == BlfKeyTypeEnum::Advanced ||
        m_kind == BlfKeyTypeEnum::Internal_Code) {
        const bool users = m_kind == BlfKeyTypeEnum::Internal;
        // Starts with no entries and no value; the refresh() that ends the constructor supplies
        // both.
        m_actionChoice = OrvoCombobox<QString>::Standard(
            {}, users ? QStringLiteral("users.user") : QStringLiteral("shared.action"), std::nullopt, true, 300, users);
        m_actionChoice->setObjectName(QStringLiteral("blfKeyActionChoice"));
        connect(m_actionChoice, &ComboboxField::changed, this, [this, owner, index] {
            if (const std::optional<QString>& action = m_actionChoice->value())
                owner->setAction(index, *action);
        });
        right->addWidget(m_actionChoice);
    } else {
        OrvoTextField::Options options;
        options.width = 300;
        // Custom is the one kind whose action is typed by hand; None and Line show theirs in the
        // disabled field.
        options.enabled = m_kind == BlfKeyTypeEnum::Custom;
        m_actionText =
            OrvoTextField::Standard(key.action.value_or(QString()), QStringLiteral("shared.action"), options);
        m_actionText->setObjectName(QStringLiteral("blfKeyActionText"));
        connect(m_actionText, &OrvoFieldBase::changed, this,
                [owner, index](const QString& text) { owner->setAction(index, text); });
        right->addWidget(m_actionText);
    }
    OrvoTextField::Options options;
    options.width = 300;
    options.enabled = labelEditable(m_kind);
    m_label = OrvoTextField::Standard(key.label.value_or(QString()), QStringLiteral("shared.label"), options);
    m_label->setObjectName(QStringLiteral("blfKeyLabel"));
    connect(m_label, &OrvoFieldBase::changed, this,
            [owner, index](const QString& text) { owner->setLabel(index, text); });
    right->addWidget(m_label);
    row->addLayout(right);
    // Has to come last, since it uses the kind, action and label fields made above.
    refresh(key, document);
}

void BlfKeyCard::refreshChoices(const models::AccountConfig& document)
{
    if (!m_actionChoice)
        return;
    OrvoCombobox<QString>::Values values;
    QList<BlfActionChoice> choices;
    if (m_kind == BlfKeyTypeEnum::Internal) {
        values.reserve(m_tab.users().size());
        for (const models::User& user : m_tab.users())
            values.append({user.username, ComboboxValue::Simple(BlfKeyUtils::userText(user))});
        // Users are listed as plain text without an icon, so this kind is finished here and skips
        // the loop below.
        m_actionChoice->setValues(std::move(values));
        return;
    }
    if (m_kind == BlfKeyTypeEnum::Advanced)
        choices = BlfKeyUtils::advancedChoices(document, m_tab.dayNightCodes());
    else
        choices = BlfKeyUtils::internalCodeChoices(document);
    for (const BlfActionChoice& choice : choices)
        values.append({choice.key, iconEntry(choice.icon, choice.text)});
    m_actionChoice->setValues(std::move(values));
}

// Picks the value to show and leaves the key itself unchanged. For Internal, a username that is
// not among the tab's users gives way to the first user: with "anna" and "ben" listed, a stored
// "carl" shows "anna". While the user list is empty, the stored action is returned as it is.
QString BlfKeyCard::shownAction(const BlfKey& key, const models::AccountConfig& document) const
{
    const QString action = key.action.value_or(QString());
    switch (m_kind) {
    case BlfKeyTypeEnum::Internal:
        for (const models::User& user : m_tab.users())
            if (user.username == action)
                return action;
        return m_tab.users().isEmpty() ? action : m_tab.users().first().username;
    case BlfKeyTypeEnum::Advanced:
        // An empty action shows the code that the document holds for this function, or an empty
        // string when it holds none. A stored action is returned without being compared with the
        // choices.
        if (action.isEmpty())
            return BlfKeyUtils::functionCode(document, QStringLiteral("firmVM")).value_or(QString());
        return action;
    case BlfKeyTypeEnum::Internal_Code:
        if (action.isEmpty())
            return BlfKeyUtils::functionCode(document, QStringLiteral("personnalVM")).value_or(QString());
        return action;
    default:
        return action;
    }
}

void BlfKeyCard::refresh(const BlfKey& key, const models::AccountConfig& document)
{
    // The entries are renewed before the value is set, so the value is matched with the current
    // document's choices and not with older ones.
    refreshChoices(document);
    // Puts the field back on the card's own kind, whatever has been picked in it since.
    m_kindField->setValue(int(m_kind));
    if (m_actionChoice)
        m_actionChoice->setValue(shownAction(key, document));
    if (m_actionText)
        m_actionText->setValue(key.action.value_or(QString()));
    m_label->setValue(key.label.value_or(QString()));
}

} // namespace halix::ui
