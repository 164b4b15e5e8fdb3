/*
 * Shows the inbound routes as a table and builds the form that edits the selected one. The form
 * holds no route of its own: a changed field reads the selected route through editSelected(),
 * applies its change and hands the route back with updateState(). In the other direction, a notice
 * from the routes, dialplans, users or rooms controller runs the form's refresh callback, which
 * reads the selection again and fills the fields. Adding and deleting work on positions in the
 * list, so the selection is moved along with them.
 */
#include "pages/route/IncomingRoutesPage.h"

#include "components/LanguagePicker.h"
#include "components/OrvoContainer.h"
#include "components/OrvoForm.h"
#include "components/OrvoTextField.h"
#include "components/PlainScrollArea.h"
#include "controllers/AdminConfigController.h"
#include "controllers/selection/site/InboundRoutesSelectionController.h"
#include "controllers/site/DialplansController.h"
#include "controllers/site/hotel/RoomsController.h"
#include "controllers/site/inbound_routes/InboundRoutesController.h"
#include "controllers/site/users/UsersController.h"
#include "i18n/Translation.h"
#include "models/Language.h"
#include "pages/site/LiveForm.h"
#include "pages/site/SiteChoices.h"
#include "utils/site/InboundRoutesUtils.h"

#include <QVBoxLayout>

namespace halix::ui {

using models::IncomingRoute;

namespace {

// Reads the route at the time of the edit and not when the form was built, so a change to one
// field goes on top of earlier edits to the others. Without a selection nothing is changed and
// updateState() is not called.
template <class F> void editSelected(InboundRoutesSelectionController& selection, F change)
{
    auto route = selection.selectedRoute();
    if (!route)
        return;
    change(*route);
    selection.updateState(*route);
}

} // namespace

QList<TableColumn<RouteRow>> IncomingRoutesPage::getColumns(const PageContext& context) const
{
    using Column = TableColumn<RouteRow>;
    state::Container* ref = context.ref;
    Column language;
    language.label = translate(QStringLiteral("shared.language"));
    language.valueGetter = [](const RouteRow& row) { return TableValue(row.route.language); };
    language.cellPainter = [](const RouteRow& row) {
        TableCell cell;
        // A language that fromLanguageName() knows is shown as a flag; another one is shown as its
        // raw stored text, so the cell still tells what the route holds.
        if (const auto known = fromLanguageName(row.route.language))
            cell.picture = languageFlag(*known, QSize(32, 24));
        else
            cell.text = row.route.language;
        return cell;
    };
    return {
        Column::Text([](const RouteRow& row) { return row.route.label; }, translate(QStringLiteral("shared.name")),
                     true),
        Column::Text([](const RouteRow& row) { return row.route.sdas.join(QStringLiteral(", ")); },
                     translate(QStringLiteral("shared.sda_in")), false, 450),
        language,
        Column::Text(
            [](const RouteRow& row) {
                return getTranslation(QStringLiteral("inbound_routes.action.") + row.route.type);
            },
            translate(QStringLiteral("shared.action"))),
        Column::Text(
            [ref](const RouteRow& row) {
                // The row holds only a reference to the dialplan, and the label is looked up in
                // the dialplans controller, which is why the column names that provider in
                // reading() below. A route whose dialplan is not found shows the text for none.
                if (const auto dialplan = ref->get(dialplansControllerProvider).getDialplan(row.route.dialplan))
                    return dialplan->label;
                return getTranslation(QStringLiteral("shared.none_m"));
            },
            translate(QStringLiteral("shared.destination")))
            .reading(dialplansControllerProvider),
    };
}

// Builds the fields from the route selected now, connects each to an edit and registers one
// refresh callback for them all. The lambdas keep references to objects of the container, which
// must therefore outlive the form.
QWidget* IncomingRoutesPage::getDetailImpl(const PageContext& context) const
{
    state::Container& ref = context.container();
    auto& selection = ref.get(inboundRoutesSelectionControllerProvider);
    const auto initial = selection.selectedRoute();
    if (!initial)
        return new QWidget;
    auto* form = new LiveForm;
    form->setObjectName(QStringLiteral("routeForm"));
    // These listeners hold a bare pointer to the form, so the form keeps the subscriptions and
    // they must not outlast it. Users and rooms are listened to because the offered numbers are
    // worked out from them.
    form->keep(ref.get(inboundRoutesControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(dialplansControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(usersControllerProvider).listen([form] { form->refresh(); }));
    form->keep(ref.get(roomsControllerProvider).listen([form] { form->refresh(); }));

    OrvoTextField::Options nameOptions;
    nameOptions.mandatory = true;
    auto* name = OrvoTextField::Standard(initial->label, QStringLiteral("shared.name"), nameOptions);
    QObject::connect(name, &OrvoFieldBase::changed, name, [&selection](const QString& text) {
        editSelected(selection, [&](IncomingRoute& r) { r.label = text; });
    });
    name->setObjectName(QStringLiteral("routeName"));

    auto* language = SiteChoices::languagePicker(QStringLiteral("hotel.user_language"), initial->language);
    QObject::connect(language, &ComboboxField::changed, language, [language, &selection] {
        const QString code = languageName(language->language());
        editSelected(selection, [&](IncomingRoute& r) { r.language = code; });
    });
    language->setObjectName(QStringLiteral("routeLanguage"));

    // Ticking toggles a number in the route's own list, so a held number not offered stays.
    auto* sdas = new OrvoMultiCombobox<QString>(QStringLiteral("shared.sda_in"), {}, initial->sdas);
    QObject::connect(sdas, &ComboboxField::changed, sdas, [sdas, &selection] {
        const QList<QString> ticked = sdas->selected();
        editSelected(selection, [&](IncomingRoute& r) {
            // Starts from the held order and appends newly ticked numbers at the end. With 10, 20
            // held and 20, 30 ticked, the first loop gives 10, 20, 30 and the second calls
            // toggleSda() for 10 alone. The second loop walks r.sdas, so that list is replaced
            // only afterwards.
            QStringList next = r.sdas;
            for (const QString& number : ticked)
                if (!next.contains(number))
                    next.append(number);
            for (const QString& number : r.sdas)
                if (!ticked.contains(number))
                    next = InboundRoutesUtils::toggleSda(next, number);
            r.sdas = next;
        });
    });
    sdas->setObjectName(QStringLiteral("routeSdas"));

    auto* action = OrvoCombobox<QString>::Standard({}, QStringLiteral("shared.action"), initial->type, true, {}, false);
    action->setValuesFrom([] {
        return OrvoCombobox<QString>::Values{
            {QStringLiteral("DialPlan"), ComboboxValue::Simple(getTranslation(QStringLiteral("shared.dialplan")))},
            {QStringLiteral("Conference"), ComboboxValue::Simple(getTranslation(QStringLiteral("shared.conference")))}};
    });
    QObject::connect(action, &ComboboxField::changed, action, [action, &selection] {
        // withType() returns a whole route and not just a new type, so its result replaces the
        // record. A box without a value leaves the route as it is.
        if (const std::optional<QString> type = action->value())
            editSelected(selection, [&](IncomingRoute& r) { r = InboundRoutesUtils::withType(std::move(r), *type); });
    });
    action->setObjectName(QStringLiteral("routeAction"));

    auto* dialplan = SiteChoices::dialplanPicker(ref, QStringLiteral("shared.dialplan"), initial->dialplan);
    QObject::connect(dialplan, &ComboboxField::changed, dialplan, [dialplan, &selection] {
        const QString chosen = dialplan->value().value_or(QString());
        editSelected(selection, [&](IncomingRoute& r) { r.dialplan = chosen; });
    });
    dialplan->setObjectName(QStringLiteral("routeDialplan"));

    form->onRefresh([=, &selection, &ref] {
        const auto route = selection.selectedRoute();
        // The selection may have gone since the form was built; the fields then keep what they
        // show.
        if (!route)
            return;
        name->setValue(route->label);
        SiteChoices::showLanguage(language, route->language);
        QList<models::SDA> all;
        if (const auto& params = ref.get(adminConfigControllerProvider).get())
            all = params->allSda;
        OrvoMultiCombobox<QString>::Values offered;
        const QStringList numbers = InboundRoutesUtils::offeredSdas(all, ref.get(usersControllerProvider).users(),
                                                                    ref.get(roomsControllerProvider).rooms());
        for (const QString& number : numbers)
            offered.append({number, ComboboxValue::Simple(number)});
        // The offered numbers are replaced before the ticks are set, so the ticks are applied to
        // the new list. The dialplan picker below follows the same order.
        sdas->setValues(offered);
        sdas->setSelected(route->sdas);
        action->setValue(route->type);
        dialplan->setValues(SiteChoices::dialplans(ref));
        dialplan->setValue(route->dialplan);
        // Only a route of type DialPlan shows the dialplan picker. For Conference it is hidden but
        // still filled, so it is up to date when the type changes back.
        const bool toDialplan = route->type == QStringLiteral("DialPlan");
        dialplan->setVisible(toDialplan);
    });

    auto* band = new TitleBar(nullptr, TitleBar::Corners::None);
    band->setObjectName(QStringLiteral("routeBand"));

    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(new OrvoForm({new OrvoContainer({name, language, sdas}, QStringLiteral("shared.route")),
                                    new OrvoContainer({action, dialplan}, QStringLiteral("shared.action"))}));
    layout->addStretch(1);
    auto* scroll = new PlainScrollArea(form);
    return scroll;
}

// addNewRoute() returns the new route's position, which is selected at once so that the new route
// is the one being edited. Nothing is awaited, so the body runs through without suspending.
QCoro::Task<> IncomingRoutesPage::addAction(const PageContext& context) const
{
    state::Container& ref = context.container();
    const qsizetype position =
        ref.get(inboundRoutesControllerProvider).addNewRoute(getTranslation(QStringLiteral("inbound_routes.new")));
    ref.get(inboundRoutesSelectionControllerProvider).select(position);
    co_return;
}

// Clears the selection before the route goes, because the routes after it move up: once position 1
// is deleted, the route from position 2 stands there, and a selection left on that number would
// mean another route.
QCoro::Task<> IncomingRoutesPage::deleteAction(const PageContext& context, RouteRow row) const
{
    state::Container& ref = context.container();
    ref.get(inboundRoutesSelectionControllerProvider).resetSelection();
    ref.get(inboundRoutesControllerProvider).deleteRoute(row.position);
    co_return;
}

} // namespace halix::ui
