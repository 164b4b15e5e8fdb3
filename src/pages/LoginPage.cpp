/*
 * Builds the sign-in form and keeps it in step with its controllers. Edits are written to the
 * LoginData of the login page controller, and a change of that data, of the domain or of the
 * language runs refresh(), which puts the controllers' values into the widgets. The button, Return
 * in the password field and Return outside the text fields all end in signIn(). It reads the
 * shared data and not the widgets, so pending reports of the text fields have to be flushed first.
 */
#include "pages/LoginPage.h"

#include "components/Buttons.h"
#include "components/LanguagePicker.h"
#include "components/OrvoTextField.h"
#include "components/PendingReports.h"
#include "components/WidgetUtils.h"
#include "controllers/DomainController.h"
#include "controllers/LanguageController.h"
#include "controllers/LoginController.h"
#include "controllers/LoginPageController.h"
#include "pages/OrientationSizing.h"
#include "pages/PageWidgets.h"
#include "state/Container.h"
#include "utils/NotificationUtils.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

OrvoTextField* makeField(const std::optional<QString>& value, const QString& labelKey, bool hidden)
{
    OrvoTextField::Options options;
    options.label = labelKey;
    options.obscureText = hidden;
    return new OrvoTextField(value, options);
}

class LoginView : public GradientBackground
{
public:
    explicit LoginView(state::Container& ref) : m_ref(ref)
    {
        setObjectName(QStringLiteral("loginPage"));
        auto& form = ref.get(loginPageControllerProvider);
        auto* card = new Card;
        card->setObjectName(QStringLiteral("loginCard"));
        new OrientationSizing(card, QSize(500, 575), 625);
        auto* column = new QVBoxLayout(card);
        // A card 500 wide leaves 500 - 25 - 25 = 450 for its content, the width at which the
        // options row and the button are capped.
        column->setContentsMargins(25, 16, 25, 24);
        column->setSpacing(8);

        column->addWidget(new CompanyLogoView(ref, 200));

        // Copies the data, lets the caller change one member and sets the whole copy, so an edit
        // leaves the other members as they were. The slots below hold copies of this lambda; its
        // reference leads to the container itself, not to a local of this constructor, and stays
        // valid after it returns.
        const auto update = [&ref](auto change) {
            auto& holder = ref.get(loginPageControllerProvider);
            LoginData data = holder.get();
            change(data);
            holder.set(data);
        };
        m_domain = makeField(domainText(), QStringLiteral("login.domain"), false);
        m_domain->setObjectName(QStringLiteral("domainField"));
        m_user = makeField(form.get().user.value_or(QString()), QStringLiteral("login.username"), false);
        m_user->setObjectName(QStringLiteral("userField"));
        m_password = makeField(form.get().password.value_or(QString()), QStringLiteral("login.password"), true);
        m_password->setObjectName(QStringLiteral("passwordField"));
        connect(m_domain, &OrvoTextField::changed, this,
                [update](const QString& text) { update([&](LoginData& d) { d.domain = text; }); });
        connect(m_domain, &OrvoTextField::submitted, this, [this] { m_user->lineEdit()->setFocus(); });
        connect(m_user, &OrvoTextField::changed, this,
                [update](const QString& text) { update([&](LoginData& d) { d.user = text; }); });
        connect(m_user, &OrvoTextField::submitted, this, [this] { m_password->lineEdit()->setFocus(); });
        connect(m_password, &OrvoTextField::changed, this,
                [update](const QString& text) { update([&](LoginData& d) { d.password = text; }); });
        // The submitted text is stored before signIn() runs, because signIn() takes the password
        // from the shared data and the last change may not have been reported yet.
        connect(m_password, &OrvoTextField::submitted, this, [this, update](const QString& text) {
            update([&](LoginData& d) { d.password = text; });
            signIn();
        });
        for (QWidget* field :
             {static_cast<QWidget*>(m_domain), static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password)})
            column->addWidget(field, 0, Qt::AlignHCenter);

        auto* options = new QHBoxLayout;
        options->setContentsMargins(0, 0, 0, 0);
        m_picker = new LanguagePicker(currentLanguage(), std::nullopt, interfaceLanguages(), true);
        // The picker only tells the language controller; the listener at the end of this
        // constructor then brings the form up to date.
        connect(m_picker, &LanguagePicker::changed, this,
                [this, &ref] { ref.get(languageControllerProvider).setLanguage(m_picker->language()); });
        m_picker->setObjectName(QStringLiteral("languagePicker"));
        options->addWidget(m_picker);
        options->addStretch(1);
        auto* rememberText = new TranslatedLabel(QStringLiteral("login.remember_me"));
        options->addWidget(rememberText);
        m_remember = new QCheckBox;
        m_remember->setObjectName(QStringLiteral("rememberMe"));
        // Set before the signal is connected, so the starting state is not written back as if the
        // user had changed it.
        m_remember->setChecked(form.get().rememberMe);
        QObject::connect(m_remember, &QCheckBox::toggled, this,
                         [update](bool on) { update([&](LoginData& d) { d.rememberMe = on; }); });
        options->addWidget(m_remember);
        // The options row and the button are 450 wide, narrower in a narrow window.
        auto* optionsBox = new QWidget;
        optionsBox->setObjectName(QStringLiteral("loginOptions"));
        optionsBox->setMaximumWidth(450);
        optionsBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Setting the layout also makes optionsBox the Qt parent of the widgets already added to
        // the row.
        optionsBox->setLayout(options);
        // Centred at most 450 wide: the box takes the room up to its maximum, the sides the rest.
        auto centred = [column](QWidget* widget) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addStretch(0);
            row->addWidget(widget, 1);
            row->addStretch(0);
            column->addLayout(row);
        };
        centred(optionsBox);
        // Takes the spare height of the card, which pushes the button to the bottom.
        column->addStretch(1);

        m_signIn = new LabeledActionButton(QStringLiteral("login"), true, std::nullopt, color(colors::primary));
        connect(m_signIn, &LabeledActionButton::tapped, this, [this] { signIn(); });
        m_signIn->setObjectName(QStringLiteral("signInButton"));
        m_signIn->setMaximumWidth(450);
        // setSizePolicy() replaces both directions, so the button's own vertical policy is read
        // and passed back in.
        m_signIn->setSizePolicy(QSizePolicy::Expanding, m_signIn->sizePolicy().verticalPolicy());
        centred(m_signIn);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        // With an alignment the card keeps its own size in the middle instead of being stretched
        // over the page.
        outer->addWidget(card, 0, Qt::AlignCenter);

        // Listening starts last, since refresh() writes to widgets that must all exist by then.
        m_subscriptions.push_back(form.listen([this] { refresh(); }));
        m_subscriptions.push_back(ref.get(domainControllerProvider).listen([this] { refresh(); }));
        m_subscriptions.push_back(ref.get(languageControllerProvider).listen([this] { refresh(); }));
    }

protected:
    // Return signs in from anywhere in the form: the check box, the language picker and the
    // button leave the key to the form. The text fields keep their own: the domain and the user
    // name move on, the password signs in once.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt reports the main Return key and the keypad's Enter as two different keys; both sign
        // in.
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            GradientBackground::keyPressEvent(event);
            return;
        }
        event->accept();
        // A Return that a text field has handled can still arrive here. Acting on it would send a
        // second sign-in after the password, or sign in from the domain, where Return only moves
        // the focus. That move may already have happened, but it leads to another of the three
        // fields, so the test still holds. isAncestorOf() covers the line edit inside a field,
        // which has the actual focus.
        const QWidget* focus = focusWidget();
        for (const QWidget* field :
             {static_cast<QWidget*>(m_domain), static_cast<QWidget*>(m_user), static_cast<QWidget*>(m_password)})
            if (focus && (focus == field || field->isAncestorOf(focus)))
                return;
        signIn();
    }

private:
    // A domain in the form data wins, even an empty text; the domain controller's value shows only
    // while the form has none. It can therefore still appear when it arrives after the page was
    // built.
    QString domainText() const
    {
        const LoginData& data = m_ref.get(loginPageControllerProvider).get();
        return data.domain.value_or(m_ref.get(domainControllerProvider).get());
    }

    // A code that names no known language falls back to fr.
    Language currentLanguage() const
    {
        const QString code = m_ref.get(languageControllerProvider).languageCodeOrDefault();
        return fromLanguageName(code).value_or(Language::fr);
    }

    // Also runs after the user's own edits, because they go through the same data; the fields then
    // receive the text they have just reported.
    void refresh()
    {
        const LoginData& data = m_ref.get(loginPageControllerProvider).get();
        m_domain->setValue(domainText());
        m_user->setValue(data.user.value_or(QString()));
        m_password->setValue(data.password.value_or(QString()));
        // QCheckBox emits toggled for a change made in code too, and that writes the data again.
        // By then both states are equal, so the exchange ends there.
        if (m_remember->isChecked() != data.rememberMe)
            m_remember->setChecked(data.rememberMe);
        if (m_picker->language() != currentLanguage())
            m_picker->setLanguage(currentLanguage());
    }

    void signIn()
    {
        // One sign-in at a time: Return and a click right after it send one request.
        if (m_ref.get(loginControllerProvider).isSigningInByHand())
            return;
        // A click right after typing signs in with what was typed.
        flushAllPendingReports();
        // Copied after the flush, so it holds the last keystrokes and stays the same whatever the
        // login does to the form data.
        const LoginData data = m_ref.get(loginPageControllerProvider).get();
        // Guards the two dereferences in the login call below.
        if (!data.user || !data.password) {
            NotificationUtils::displayError(m_ref, QStringLiteral("validators.mandatory_fields"));
            return;
        }
        // Same fallback as domainText(), but taken from the copy, so the form values sent belong
        // to one state.
        const QString domain = data.domain.value_or(m_ref.get(domainControllerProvider).get());
        m_ref.get(loginControllerProvider).login(domain, *data.user, *data.password, data.rememberMe);
    }

    state::Container& m_ref;
    // Not deleted by this class: once placed in a layout, the widgets belong to their Qt parents.
    OrvoTextField* m_domain;
    OrvoTextField* m_user;
    OrvoTextField* m_password;
    LanguagePicker* m_picker;
    QCheckBox* m_remember;
    LabeledActionButton* m_signIn;
    // Destroyed before the QWidget base deletes the child widgets that refresh() writes to.
    std::vector<state::Subscription> m_subscriptions;
};

} // namespace

// Makes a new view at each call. The constructor fills it from the login page controller, so text
// that controller still holds shows up again.
QWidget* LoginPage::getContent(const PageContext& context) const
{
    return BannerUtils::getWithBanner(new LoginView(context.container()));
}

} // namespace halix::ui
