/*
 * Shows the language picker and the logo with its edit button, and keeps both in step with their
 * controllers. A choice in the picker goes to the language controller and to the localization. An
 * upload goes to the logo controller. The dialog listens to both controllers and redraws the
 * matching part from their state, so the upload code does not touch the logo view itself. The
 * content must be built before the first refresh, which uses the widgets created there.
 */
#include "components/PreferencesManager.h"

#include "components/Buttons.h"
#include "components/DiscardWidget.h"
#include "components/IconPainter.h"
#include "components/LanguagePicker.h"
#include "components/OrvoContainer.h"
#include "components/OrvoForm.h"
#include "components/OutlinedField.h"
#include "components/PlainScrollArea.h"
#include "components/RunWhileDisabled.h"
#include "components/WidgetFileDialogs.h"
#include "controllers/LanguageController.h"
#include "controllers/LogoController.h"
#include "i18n/Translation.h"
#include "state/Container.h"
#include "utils/Console.h"
#include "utils/NotificationUtils.h"

#include <QCoroSignal>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace halix::ui {

namespace {

// Paints the icon into a transparent image first and recolours it there, since the composition
// mode used must not act on what is already behind the widget.
class GradientLogo : public QWidget
{
public:
    explicit GradientLogo(QWidget* parent) : QWidget(parent) { setFixedSize(kIconSize, 160); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A square icon in a 16 x 160 box keeps its proportions; the gradient replaces its colour.
        QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        // The image is allocated in device pixels; with the ratio set, drawing goes on in the
        // widget's own coordinates. At a ratio of 2 the height of 160 is backed by 320 pixels.
        image.setDevicePixelRatio(devicePixelRatioF());
        image.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is drawn on the widget.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            QSvgRenderer renderer(iconResourcePath(SVGIcon::cloud_check));
            renderer.setAspectRatioMode(Qt::KeepAspectRatio);
            renderer.render(&painter, QRectF(rect()));
            // SourceIn keeps the gradient only where the icon has already put pixels, weighted by
            // their alpha, so smooth edges stay smooth.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QLinearGradient gradient(rect().bottomLeft(), rect().topRight());
            gradient.setColorAt(0, color(colors::darkSlate));
            gradient.setColorAt(1.0 / 3, color(colors::primary));
            gradient.setColorAt(1, color(colors::primary));
            painter.fillRect(rect(), gradient);
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

} // namespace

QWidget* defaultLogoView(QWidget* parent)
{
    return new GradientLogo(parent);
}

PreferencesManager::PreferencesManager(state::Container& container, QWidget* parent)
    : OrvoDialog(new QWidget, translate(QStringLiteral("preferences")), SVGIcon::cog, true, parent),
      m_container(container)
{
    auto* holder = content();
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new PlainScrollArea(nullptr, PlainScrollArea::Axes::VerticalOnly, holder);
    scroll->setWidget(buildContent());
    layout->addWidget(scroll);
    holder->setFixedSize(800, 600);

    // The subscriptions are kept as members because the callbacks capture this. The two calls that
    // follow fill the widgets from the state that exists already.
    m_subscriptions.push_back(container.get(languageControllerProvider).listen([this] { refreshLanguage(); }));
    m_subscriptions.push_back(container.get(logoControllerProvider).listen([this] { refreshLogo(); }));
    refreshLanguage();
    refreshLogo();
}

PreferencesManager::~PreferencesManager() = default;

QWidget* PreferencesManager::buildContent()
{
    auto* form = new OrvoForm({}, OrvoForm::Spread::SpaceAround, 8);
    m_picker = new LanguagePicker(Language::fr, QStringLiteral("shared.language"), interfaceLanguages(), false);
    connect(m_picker, &LanguagePicker::changed, this, [this] {
        const Language language = m_picker->language();
        m_container.get(languageControllerProvider).setLanguage(language);
        Localization::instance().setLanguage(languageName(language));
    });

    auto* logoBox = m_logoBox = new OutlinedField;
    logoBox->setLabel(translate(QStringLiteral("shared.image")));
    logoBox->setFixedWidth(450);
    auto* inside = new QWidget(logoBox->box());
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_logoSlot = new QWidget(inside);
    auto* slotLayout = new QVBoxLayout(m_logoSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_logoSlot, 0, Qt::AlignHCenter);
    auto* edit =
        new LabeledActionButton(QStringLiteral("shared.edit"), true, SVGIcon::pencil, color(colors::primary), inside);
    edit->setObjectName(QStringLiteral("editLogoButton"));
    connect(edit, &LabeledActionButton::tapped, this, [this] { editImage(); });
    column->addWidget(edit, 0, Qt::AlignHCenter);
    m_edit = edit;
    logoBox->row()->addWidget(inside);

    form->addChild(new OrvoContainer({m_picker, logoBox}, {}, 450));
    return form;
}

void PreferencesManager::refreshLanguage()
{
    const auto& state = m_container.get(languageControllerProvider).get();
    // An error is logged but does not end the refresh. A missing value counts as "fr", and a code
    // that fromLanguageName() does not know selects French as well.
    if (state.hasError())
        Console::write(QStringLiteral("PreferencesManager Language Controller error : ") + *state.error);
    const QString code = state.value ? *state.value : QStringLiteral("fr");
    m_picker->setLanguage(fromLanguageName(code).value_or(Language::fr));
}

void PreferencesManager::refreshLogo()
{
    QLayout* slotLayout = m_logoSlot->layout();
    // takeAt() hands over the layout item but not its widget, so the widget is discarded
    // separately and the item deleted here.
    while (QLayoutItem* item = slotLayout->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    const auto& state = m_container.get(logoControllerProvider).get();
    if (!state.value)
        return; // nothing while loading or after a failure
    if (state.value->isDefault()) {
        slotLayout->addWidget(defaultLogoView(m_logoSlot));
        return;
    }
    auto* image = new QLabel(m_logoSlot);
    QPixmap pixmap;
    pixmap.loadFromData(state.value->bytes);
    // Only wider pictures are scaled, keeping their proportions: 800 x 200 becomes 400 x 100,
    // while one 300 wide stays as it is. The logo's frame is fixed at 450.
    if (pixmap.width() > 400)
        pixmap = pixmap.scaledToWidth(400, Qt::SmoothTransformation);
    image->setPixmap(pixmap);
    slotLayout->addWidget(image);
}

void PreferencesManager::editImage()
{
    // The disabled button marks a running upload, so a direct call is ignored then just as a click
    // is.
    if (!m_edit->isEnabled())
        return;
    runWhileDisabled(
        m_edit, [this] { return chooseAndUpload(); }, this);
}

QCoro::Task<> PreferencesManager::chooseAndUpload()
{
    // Taken before the first suspension: after the file dialog the coroutine works with locals
    // only and no longer reads members of this dialog.
    state::Container& root = m_container;
    const QString title = translate(QStringLiteral("file_picker.select_file")) + QStringLiteral(" (.png)");
    const QString filter = QStringLiteral("PNG (*.png)");
    auto asking = WidgetFileDialogs::askFile(this, title, filter);
    // No value means that no file was chosen, and the coroutine ends without a message.
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!chosen)
        co_return;
    const QString path = *chosen;
    // A failed upload surfaces at this co_await as an exception; it is logged and shown to the
    // user instead of reaching the awaiting code.
    try {
        co_await root.get(logoControllerProvider).uploadLogoFile(path);
    } catch (const std::exception& error) {
        Console::write(QStringLiteral("Preferences - Edit Image error ") + QString::fromUtf8(error.what()));
        NotificationUtils::displayError(root);
    }
}

void PreferencesManager::changeEvent(QEvent* event)
{
    // These two texts were translated once when they were set, so they have to be set again in the
    // new language.
    if (event->type() == QEvent::LanguageChange) {
        setTitle(translate(QStringLiteral("preferences")));
        m_logoBox->setLabel(translate(QStringLiteral("shared.image")));
    }
    OrvoDialog::changeEvent(event);
}

} // namespace halix::ui
