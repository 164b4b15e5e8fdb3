// halix-module-form --site DIR [--dialplans FILE] --dialplan NAME --module NAME [--lang CODE]
//                   [--set ID=VALUE] [--toggle ID=KEY] [--press ID] [--answer V] [--print] [--json]
//                   [--shots DIR [--lang fr,en]]
//
// Builds the configuration form of one module of a site (a folder shaped like
// tests/fixtures/sample-site: pbx-config.json, pbx-params.json, sdas.json, music/library.json),
// applies the changes in the order given through the form's own write path (each against the
// form built again from the changed module), then prints the form (--print, the default) and
// the module's JSON (--json). A button that asks first (a confirmation, a time, a file) takes
// the next answers given with --answer, in order: yes or no, H:MM or none, a path or none;
// its notifications are printed as "notification KEY" on standard error. A secret (the
// conference PIN) is never printed. --shots writes a picture of each page of the form view, in
// each language of --lang, as DIR/<module>-<lang>-<page>.png (offscreen unless a display is set).
// Exits 1 when a file cannot be read or a change is refused.

// Qt's keyword macros must exist before the record engine lifts them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include "components/AppTheme.h"
#include "components/dialplan/ModuleConfigView.h"
#include "controllers/AccountConfigController.h"
#include "controllers/AdminConfigController.h"
#include "controllers/OptionsController.h"
#include "controllers/music/MusicController.h"
#include "controllers/selection/site/DialplansSelectionController.h"
#include "controllers/site/internal_codes/FlipFlopController.h"
#include "i18n/Translation.h"
#include "models/AccountConfig.h"
#include "models/AdminConfig.h"
#include "models/dialplan/Dialplans.h"
#include "models/dialplan/form/ModuleFormChange.h"
#include "models/dialplan/form/ModuleFormContext.h"
#include "models/music/OrvoMusic.h"
#include "state/Clock.h"
#include "utils/NotificationUtils.h"
#include "utils/dialplan/ModuleFormActionRunner.h"
#include "utils/dialplan/ModuleFormPrinter.h"
#include "utils/dialplan/ScriptedModuleFormDialogs.h"

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

using namespace halix;

namespace {

// Returns the exit code 2, so that main can write "return usage()" and a wrong command line
// differs from the 1 of a failed run.
int usage()
{
    std::fputs(
        "usage: halix-module-form --site DIR [--dialplans FILE] --dialplan NAME --module NAME [--lang CODE]\n"
        "                         [--set ID=VALUE] [--toggle ID=KEY] [--press ID] [--answer V] [--print] [--json]\n"
        "                         [--shots DIR [--lang fr,en]]\n",
        stderr);
    return 2;
}

// Throws instead of returning an empty array, so an unreadable file is not taken for an empty one.
// The calls sit inside main's try block, which prints the message and exits with 1.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

// One --set, --toggle or --press from the command line, kept in the order given. For Set the value
// is the new content, for Toggle the key to flip, and for Press it stays empty.
struct Change
{
    enum class Kind { Set, Toggle, Press } kind;
    QString id;
    QString value;
};

// The module's JSON with any PIN masked.
json::Json shownJson(const DialplanModule& module)
{
    // A copy, so masking does not touch the module itself. An empty PIN is left as it is, which
    // lets the reader still see whether one is set.
    json::Json out = module.toJson();
    auto it = out.find("Pin");
    if (it != out.end() && it->is_string() && !it->get<std::string>().empty())
        *it = "(secret)";
    return out;
}

// The edited dialplan of the document, as the form's notifier.
class DocumentRef : public DialplanSelectionRef
{
public:
    // Keeps a reference to the document, which must outlive this object, and an index that must be
    // in range. The caller looks the index up first and the list is not reordered afterwards, so
    // both getters and writes hit the same dialplan.
    DocumentRef(models::AccountConfig& document, qsizetype index) : m_document(document), m_index(index) {}

    // Hands out a copy of the dialplan as it stands now; after a later updateModule the caller has
    // to ask again to see the new module.
    std::optional<Dialplan> selectedDialplan() const override { return m_document.dialplans.allDialPlans[m_index]; }

    void updateModule(ModulePtr module) override
    {
        // The loop variable is a reference so that the assignment changes the list and not a copy
        // of the pointer. The new module takes the slot of the one with the same name, which keeps
        // the order; a module whose name is not found is dropped.
        for (auto& m : m_document.dialplans.allDialPlans[m_index].modules)
            if (m->name == module->name) {
                m = module;
                return;
            }
    }

private:
    models::AccountConfig& m_document;
    qsizetype m_index;
};

class PrintedNotifications : public NotificationPresenter
{
public:
    void present(const Notification& notification) override
    {
        // Goes to standard error so that the form and the JSON on standard output can be piped on
        // without notifications mixed in. The key is printed rather than its translated text, so
        // the output does not depend on --lang.
        std::fprintf(stderr, "notification %s\n", qPrintable(notification.key));
    }
};

// Loads the table first and installs it only on success, so a failed load leaves the current
// language in place. The default QLocale changes along with it, for dates and numbers formatted by
// locale objects made later.
bool installLanguage(const QString& lang)
{
    AppLocalizations table(lang);
    if (!table.load()) {
        std::fprintf(stderr, "no translations for language %s\n", qPrintable(lang));
        return false;
    }
    AppLocalizations::install(table);
    QLocale::setDefault(QLocale(lang));
    return true;
}

// One picture per page of the module's form view, in each language.
bool takeShots(const QString& dir, const QStringList& languages, const models::AccountConfig& document,
               const std::optional<models::AdminConfig>& parameters, const QList<models::OrvoMusic>& musics,
               const Dialplan& dialplan, const QString& moduleName)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
        return false;
    }
    for (const QString& lang : languages) {
        if (!installLanguage(lang))
            return false;
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the application has handled the
        // language switch by the time the view below is built.
        QCoreApplication::sendEvent(qApp, &change);
        // A new container for each language, so that nothing a controller holds from the last
        // round shows up in this one. The view is declared after it and is destroyed first.
        state::Container container;
        container.get(accountConfigControllerProvider).setValue(std::make_shared<models::AccountConfig>(document));
        // Without a parameter file these two controllers keep their initial state.
        if (parameters) {
            container.get(adminConfigControllerProvider).setValue(*parameters);
            container.get(optionsControllerProvider).setOptions(parameters->options);
        }
        container.get(musicControllerProvider).setValue(musics);
        auto& selection = container.get(dialplansSelectionControllerProvider);
        // Comes before the view is made, since the view gets the selection, both to read and to
        // write, and finds its module by name.
        selection.selectDialplan(dialplan);
        ui::ModuleConfigView view(container, selection, selection, moduleName);
        view.resize(960, 720);
        // Lets show lay the view out and polish it as a visible widget without putting a window on
        // the screen.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.show();
        for (int page = 0; page < view.pageCount(); ++page) {
            view.setCurrentPage(page);
            // Builds the chosen page right away and then lets its pending events run; a grab taken
            // earlier could still picture the page before it.
            view.rebuildNow();
            QCoreApplication::processEvents();
            // Pages count from 0 in the view and from 1 in the file name: the first page of a
            // module "Menu" in French becomes Menu-fr-1.png.
            const QString path = QDir(dir).filePath(QStringLiteral("%1-%2-%3.png").arg(moduleName, lang).arg(page + 1));
            if (!view.grab().save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return false;
            }
            std::printf("%s\t%s\n", qPrintable(path), qPrintable(view.pageTitle(page)));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Looks at the raw arguments because the kind of application, and the platform it runs on,
    // must be settled before the application object exists, and Qt's own argument list needs that
    // object.
    const bool shots = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--shots") == 0; });
    if (shots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a QApplication, which loads a platform plugin. Printing needs no more than a
    // QCoreApplication, so it also runs where there is no display.
    std::unique_ptr<QCoreApplication> application =
        shots ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    // The cast holds because the application is a QApplication exactly when shots is true.
    if (shots)
        ui::applyTheme(static_cast<QApplication&>(app));
    const QStringList args = app.arguments().mid(1);
    QString siteDir, dialplansFile, dialplanName, moduleName, lang = QStringLiteral("en"), shotsDir;
    bool print = false, json = false;
    QList<Change> changes;
    QStringList answers;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the current one, whatever it looks like, and moves the loop
        // index past it. Returns false at the end of the list, which ends in the usage text.
        auto next = [&](QString& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        auto pair = [&](Change::Kind kind) {
            QString text;
            if (!next(text))
                return false;
            // Splits at the first equals sign: "A=b=c" gives the ID "A" and the value "b=c", and
            // "A=" gives an empty value. "=b" and a text without the sign are rejected. A press
            // has no value, so its whole text is the ID.
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            if (kind == Change::Kind::Press) {
                changes.append({kind, text, {}});
                return true;
            }
            if (eq <= 0)
                return false;
            changes.append({kind, text.left(eq), text.mid(eq + 1)});
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--site"))
            ok = next(siteDir);
        else if (a == QLatin1String("--dialplans"))
            ok = next(dialplansFile);
        else if (a == QLatin1String("--dialplan"))
            ok = next(dialplanName);
        else if (a == QLatin1String("--module"))
            ok = next(moduleName);
        else if (a == QLatin1String("--lang"))
            ok = next(lang);
        else if (a == QLatin1String("--set"))
            ok = pair(Change::Kind::Set);
        else if (a == QLatin1String("--toggle"))
            ok = pair(Change::Kind::Toggle);
        else if (a == QLatin1String("--press"))
            ok = pair(Change::Kind::Press);
        else if (a == QLatin1String("--answer")) {
            QString answer;
            ok = next(answer);
            answers.append(answer);
        } else if (a == QLatin1String("--shots"))
            ok = next(shotsDir);
        else if (a == QLatin1String("--print"))
            print = true;
        else if (a == QLatin1String("--json"))
            json = true;
        else
            ok = false;
        if (!ok)
            return usage();
    }
    if (siteDir.isEmpty() || dialplanName.isEmpty() || moduleName.isEmpty())
        return usage();
    // The form is printed by default only if no other output was asked for.
    if (!print && !json && shotsDir.isEmpty())
        print = true;
    // Empty parts are skipped, so "fr,,en" gives two languages and "," gives none, which is an
    // error. Several languages make sense only for pictures, as the form is printed in one.
    const QStringList languages = lang.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (languages.isEmpty() || (shotsDir.isEmpty() && languages.size() > 1))
        return usage();
    // The first language is the one for the printed form; takeShots installs each language again
    // for its own pictures.
    if (!installLanguage(languages.first()))
        return 1;

    try {
        const QDir dir(siteDir);
        models::AccountConfig document =
            models::AccountConfig::fromBytes(readFile(dir.filePath(QStringLiteral("pbx-config.json"))));
        if (!dialplansFile.isEmpty()) {
            const json::Json value = json::parse(readFile(dialplansFile));
            // Accepts both a bare array of dialplans and an object. The array is wrapped under the
            // key the reader expects, and the result replaces all the dialplans of the site's
            // configuration.
            document.dialplans = value.is_array() ? Dialplans::fromJson(json::Json{{"AllDialPlans", value}})
                                                  : Dialplans::fromJson(value);
        }
        std::optional<models::AdminConfig> parameters;
        if (QFile::exists(dir.filePath(QStringLiteral("pbx-params.json")))) {
            parameters =
                json::read<models::AdminConfig>(json::parse(readFile(dir.filePath(QStringLiteral("pbx-params.json")))));
            // Read only inside this branch because the numbers are stored in the parameters;
            // without pbx-params.json there is nowhere to put them.
            if (QFile::exists(dir.filePath(QStringLiteral("sdas.json"))))
                parameters->allSda =
                    json::read<models::SDAList>(json::parse(readFile(dir.filePath(QStringLiteral("sdas.json")))))
                        .numbers;
        }
        QList<models::OrvoMusic> musics;
        if (QFile::exists(dir.filePath(QStringLiteral("music/library.json")))) {
            const json::Json list = json::parse(readFile(dir.filePath(QStringLiteral("music/library.json"))));
            for (const auto& item : list)
                musics.append(json::read<models::OrvoMusic>(item));
        }

        // The first dialplan of that name wins. An index is kept rather than a pointer, and -1
        // means not found.
        qsizetype dialplanIndex = -1;
        for (qsizetype i = 0; i < document.dialplans.allDialPlans.size(); ++i)
            if (document.dialplans.allDialPlans[i].name == dialplanName) {
                dialplanIndex = i;
                break;
            }
        if (dialplanIndex < 0) {
            std::fprintf(stderr, "no dialplan named %s\n", qPrintable(dialplanName));
            return 1;
        }
        // Looks the module up by name on every call, because a change puts a new pointer into the
        // document and one kept from before would still show the old module. Gives null when the
        // name is no longer there.
        auto moduleNow = [&]() -> ModulePtr {
            for (const auto& m : document.dialplans.allDialPlans[dialplanIndex].modules)
                if (m->name == moduleName)
                    return m;
            return nullptr;
        };
        ModulePtr module = moduleNow();
        if (!module) {
            std::fprintf(stderr, "no module named %s in dialplan %s\n", qPrintable(moduleName),
                         qPrintable(dialplanName));
            return 1;
        }

        const QList<models::InternalCode> flipFlopCodes = FlipFlopController().get();
        state::Container clock;
        // Read once, so that all forms of a run are built for the same day, even if it passes
        // midnight.
        const QDate today = state::now(clock).date();
        // Builds the context from the document as it is at the time of the call, so a form made
        // after a change sees what that change did.
        auto contextNow = [&] {
            ModuleFormContext context = ModuleFormContext::fromSite(document, parameters, musics, today);
            context.flipFlopCodes = flipFlopCodes;
            return context;
        };
        ModuleConfig form = module->getConfig(contextNow());
        DocumentRef ref(document, dialplanIndex);
        // One object for the whole run, so the answers are used up across all the presses and not
        // started again for each.
        auto dialogs = std::make_shared<ScriptedModuleFormDialogs>(answers);
        state::Container notes;
        notes.get(notificationPresenterProvider).set(std::make_shared<PrintedNotifications>());
        ModuleFormActionRunner runner(notes, ref, dialogs);
        for (const Change& change : changes) {
            // Searched in the form as rebuilt after the previous change, so a control that appears
            // only because of an earlier --set can be named here. An unknown ID ends the run
            // before anything is printed.
            const ModuleControl* control = form.findControl(change.id);
            if (!control) {
                std::fprintf(stderr, "no control %s\n", qPrintable(change.id));
                return 1;
            }
            if (change.kind == Change::Kind::Press && control->action) {
                // Runs the coroutine to its end before going on. The runner writes through ref
                // into the document, not into the local variables, so the module and the form are
                // both fetched again afterwards.
                QCoro::waitFor(runner.press(form, module, change.id));
                module = moduleNow();
                if (!module) {
                    std::fprintf(stderr, "module %s is gone\n", qPrintable(moduleName));
                    return 1;
                }
                form = module->getConfig(contextNow());
                continue;
            }
            ControlValue value;
            if (change.kind == Change::Kind::Press) {
                // A press on a control without an action falls through to here and is applied like
                // any other change, with an empty value.
                value = std::monostate{};
            } else if (change.kind == Change::Kind::Toggle) {
                QStringList selected = control->selected;
                // removeAll returns how many entries it took out, so 0 means the key was not
                // selected and gets added. With "a, b" selected, toggling b leaves "a"; toggling b
                // again gives "a, b".
                if (!selected.removeAll(change.value))
                    selected.append(change.value);
                value = selected;
            } else if (control->kind == ControlKind::Switch) {
                const QString v = change.value.toLower();
                // Other words are refused instead of being read as off, so a typing error cannot
                // switch something silently. Case does not matter: "ON" counts as on.
                if (v != QLatin1String("on") && v != QLatin1String("off") && v != QLatin1String("true") &&
                    v != QLatin1String("false")) {
                    std::fprintf(stderr, "%s is a switch: on or off\n", qPrintable(change.id));
                    return 1;
                }
                value = v == QLatin1String("on") || v == QLatin1String("true");
            } else {
                value = change.value;
            }
            ModulePtr changed = ModuleFormChange::apply(form, *module, document.dialplans.allDialPlans[dialplanIndex],
                                                        change.id, value);
            // A null result means the change was refused. The run stops there with nothing
            // printed, even if earlier changes went through.
            if (!changed) {
                std::fprintf(stderr, "change of %s refused\n", qPrintable(change.id));
                return 1;
            }
            // Puts the changed module back into its own slot, so that the next context and the
            // next apply, which both read the document, work on it.
            Dialplan& dialplan = document.dialplans.allDialPlans[dialplanIndex];
            for (auto& m : dialplan.modules)
                if (m->name == changed->name) {
                    m = changed;
                    break;
                }
            module = changed;
            form = module->getConfig(contextNow());
        }

        if (print)
            std::fputs(qPrintable(ModuleFormPrinter::print(form)), stdout);
        if (json)
            std::fprintf(stdout, "%s\n", shownJson(*module).dump(2).c_str());
        // Comes last and takes the dialplan from the document, so the pictures show the module
        // with all the changes applied.
        if (!shotsDir.isEmpty() && !takeShots(shotsDir, languages, document, parameters, musics,
                                              document.dialplans.allDialPlans[dialplanIndex], moduleName))
            return 1;
    } catch (const json::ReadError& e) {
        // Stands before the general handler, so that a value that does not fit is reported with
        // its place in the input and not just a message.
        std::fprintf(stderr, "bad input at '%s': %s\n", qPrintable(e.path()), qPrintable(e.reason()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
