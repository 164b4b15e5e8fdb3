/*
 * Gives the application its look and spreads language changes to its windows. The look comes in
 * layers: a proxy over Fusion that draws the check boxes, the bundled font, a palette, and one
 * style sheet whose rules find widgets by type, object name or dynamic property. Colours in the
 * sheet and the palette come from the same constants, so a change to one of those reaches both.
 * The language part listens to one signal and sends each top-level widget the standard Qt event.
 */
#include "components/AppTheme.h"

#include "components/CheckMark.h"
#include "components/Kit.h"
#include "i18n/Translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTableView>
#include <QWidget>

namespace halix::ui {

namespace {
constexpr QRgb kSurfaceContainer = 0xFFECEEF4;

// Formats a colour for a style sheet, alpha included: 0xFFECEEF4 gives "rgba(236, 238, 244, 255)".
// fromRgba() is needed because the plain QColor constructor ignores the alpha of a QRgb.
QString hex(QRgb argb)
{
    const QColor c = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Fusion, with the check boxes of the console: the mark of the multiple choice's lines.
class ThemeStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of the Fusion style it wraps.
    ThemeStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // The widget may be null, in which case the cast is null too and Fusion draws the element.
        // Check marks of item views are a different primitive and also stay with Fusion.
        if (element == PE_IndicatorCheckBox && qobject_cast<const QCheckBox*>(widget)) {
            CheckMark::paint(*painter, QRectF(option->rect), option->state.testFlag(State_On));
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Width and height must both agree with the mark painted above, or the layout would
        // reserve a box of another size than the one drawn.
        if ((metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) && qobject_cast<const QCheckBox*>(widget))
            return CheckMark::kSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The files are registered once per process, however often this is called. It needs the
// application object, because the font database does.
void loadFont()
{
    // The theme's faces, bundled by the build: every text is drawn with them, never a substitute.
    static const bool loaded = [] {
        const QDir fonts(QStringLiteral(":/resources/fonts"));
        // A file that fails is reported and skipped; the others are still loaded.
        for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}))
            if (QFontDatabase::addApplicationFont(fonts.filePath(file)) < 0)
                qWarning("The font file %s could not be loaded", qPrintable(file));
        // Success is judged by the family name, not by the files: fonts that load under another
        // family name still count as missing.
        return QFontDatabase::families().contains(kFontFamily);
    }();
    if (!loaded)
        qWarning("The font %s is not in the resources: texts are drawn in a substitute", qPrintable(kFontFamily));
}
} // namespace

// Covers widgets and states that the style sheet has no rule for. setColor() without a group
// writes the active, inactive and disabled colours alike.
QPalette themePalette()
{
    QPalette p;
    const QColor surface = color(colors::canvas);
    const QColor onSurface = color(colors::darkSlate);
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, QColor(Qt::white));
    p.setColor(QPalette::AlternateBase, color(kSurfaceContainer));
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::Button, color(kSurfaceContainer));
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::Highlight, color(colors::primary));
    p.setColor(QPalette::HighlightedText, QColor(Qt::white));
    p.setColor(QPalette::ToolTipBase, color(colors::darkSlate));
    p.setColor(QPalette::ToolTipText, color(colors::lightGrey));
    p.setColor(QPalette::Link, color(colors::primary));
    p.setColor(QPalette::PlaceholderText, color(colors::midGrey));
    // The disabled text is the normal one at 97 of 255, about 38 percent opacity. This has to
    // follow the calls above, which would otherwise overwrite the disabled group.
    QColor disabled = onSurface;
    disabled.setAlpha(97);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// Joins four blocks, each with its own arg() call, which binds tighter than the plus. The markers
// therefore count anew in every block: %1 is the light grey in the first two, the outline in the
// third and the dark slate in the fourth. A new colour goes at the end of its own block's list.
// Object names and properties in the rules must match those set on the widgets, since a rule that
// matches nothing is silently ignored.
QString themeStyleSheet()
{
    // The primary colour made translucent; it goes in as hover.rgba() so that hex() still sees the
    // alpha.
    QColor hover = color(colors::primary);
    hover.setAlpha(kHoverAlpha);
    // Several sizes depend on each other. A radio indicator is 14 plus two borders of 2, so 18
    // wide, and its radius of 9 makes it round. A vertical scroll handle is 16 less two margins of
    // 4, so 8 wide with a radius of 4. Heading corners use 9 to sit inside a 1px border of radius
    // 10. A tree tab is 45 plus a 3px underline, which fills the 48px band drawn by the pane's top
    // border. The menu's scroll bar can be narrower because a rule with an object name outranks
    // one by type.
    return QStringLiteral(
               "QToolTip { color: %1; background: %2; border: none; border-radius: 4px; padding: 4px 8px; }"
               "QScrollBar:vertical { background: transparent; width: 16px; margin: 0; }"
               "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 32px;"
               " margin: 8px 4px 8px 4px; }"
               "QScrollBar:horizontal { background: transparent; height: 16px; margin: 0; }"
               "QScrollBar::handle:horizontal { background: %1; border-radius: 4px; min-width: 32px;"
               " margin: 4px 8px 4px 8px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
               "QRadioButton::indicator { width: 14px; height: 14px; border: 2px solid %4; border-radius: 9px; }"
               "QRadioButton::indicator:checked { background: %3; border-color: %3; }"
               "QHeaderView::section { color: %1; background: %2; font-size: 18px; font-weight: bold;"
               " border: none; padding: 8px; }"
               "QTableView { border-radius: 10px; }"
               // The square between two scroll bars shows the table beneath, as their tracks do.
               "QAbstractScrollArea::corner { background: transparent; border: none; }"
               // A bordered table's heading leaves its rounded top corners to the border.
               "QTableView[roundedHeading=\"true\"] QHeaderView { background: transparent; }"
               "QTableView[roundedHeading=\"true\"] QHeaderView::section:first { border-top-left-radius: 9px; }"
               "QTableView[roundedHeading=\"true\"] QHeaderView::section:last { border-top-right-radius: 9px; }"
               "QTableView[roundedHeading=\"true\"] QHeaderView::section:only-one"
               " { border-top-left-radius: 9px; border-top-right-radius: 9px; }"
               "QAbstractItemView::item:hover { background: %5; }")
               .arg(hex(colors::lightGrey), hex(colors::darkSlate), hex(colors::primary),
                    hex(colors::translucentMidGrey), hex(hover.rgba())) +
           // Parts of the console found by object name.
           QStringLiteral(
               "QWidget#verticalMenu QLabel#menuLineTitle, QWidget#verticalMenu QLabel#pillLabel"
               " { color: %1; background: transparent; }"
               "QWidget#verticalMenu QLabel#menuCategory { color: %2; background: transparent; }"
               "QWidget#verticalMenu QLabel#unsavedIndicator { color: %3; font-weight: bold; }"
               "QScrollArea#menuScroll, QScrollArea#menuScroll > QWidget > QWidget { background: transparent; }"
               "QScrollArea#menuScroll QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
               "QScrollArea#menuScroll QScrollBar::handle:vertical { background: %4; border-radius: 3px;"
               " min-height: 24px; margin: 0; }"
               "QScrollArea#menuScroll QScrollBar::add-line:vertical,"
               " QScrollArea#menuScroll QScrollBar::sub-line:vertical { height: 0; }"
               "QWidget#homeBox, QWidget#tableFrame { border: 1px solid %5; border-radius: 10px; }"
               "QTableWidget#musicTable { border: 1px solid %5; border-radius: 10px; }")
               .arg(hex(colors::lightGrey), hex(colors::primary), hex(kColorUnsaved), hex(colors::midGrey),
                    hex(kColorOutline)) +
           // Outlined boxes, footers and panels of the pages; a property picks a variant.
           QStringLiteral(
               "QPlainTextEdit#summaryText { border: 1px solid %1; border-radius: 10px;"
               " padding: 16px 0px 16px 16px; }"
               "QWidget#qualityCard, QFrame#dialplanUsageTable, QWidget#sdaList, QWidget#trunkStatusBox,"
               " QWidget#numberListBox { border: 1px solid %1; border-radius: 10px; }"
               "QWidget#codesBox { border: 1px solid %2; border-radius: 10px; }"
               "QFrame#blfAddCard { border: 1px solid %1; border-radius: 10px; }"
               "QWidget#treeFooter, QWidget#chainFooter, QWidget#splitFooter, QWidget#tableFooter[lined=\"true\"]"
               " { border-top: 1px solid %1; }"
               "QWidget#detailPanel[placement=\"below\"] { border-top: 0.5px solid %2; }"
               "QWidget#detailPanel[placement=\"beside\"] { border: 0.5px solid %2; border-radius: 10px; }"
               "QTableView#pageTable { background: transparent; border: none; }"
               "QTableView#pageTable::item { border-bottom: 1px solid %3; padding-left: 16px; padding-right: 16px; }"
               "QTableView#pageTable QHeaderView::section { padding-left: 16px; }")
               .arg(hex(kColorOutline), hex(kColorOutlineLight), hex(kColorTableRule)) +
           // The tree's tab bar, the popup list of combo boxes, icon buttons and the assistant's text.
           // The pane's top border is the bar's gradient across the whole width, under the
           // tabs, however few they are.
           QStringLiteral("QTabWidget#treeTabs::tab-bar { alignment: center; }"
                          "QTabWidget#treeTabs::pane { border: none; top: -48px; border-top: 48px solid"
                          " qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2); }"
                          "QTabWidget#treeTabs QTabBar { background: transparent; }"
                          "QTabWidget#treeTabs QTabBar::tab { height: 45px; padding: 0 16px; color: %3;"
                          " background: transparent; border: none; border-bottom: 3px solid transparent; }"
                          "QTabWidget#treeTabs QTabBar::tab:selected { border-bottom-color: %3; }"
                          "QListWidget#comboboxList, QListWidget#inseeList { background: transparent; }"
                          "QListWidget#comboboxList::item:hover { background: %4; }"
                          "QToolButton#iconButtonFace { border: none; border-radius: 20px; background: transparent; }"
                          "QToolButton#iconButtonFace:hover { background: %5; }"
                          "QLabel#velmiraText { color: %6; }")
               .arg(hex(colors::darkSlate), hex(colors::primary), hex(colors::lightGrey), hex(hover.rgba()),
                    hex(kColorIconButtonHover), hex(kColorOnBubble));
}

// Call it once the table has its final horizontal header: only the header present now is polished
// again, and one set later is not.
void roundHeadingCorners(QTableView& table)
{
    // The property sits on the table while the rules select its header beneath it, so it must be
    // set before the header is polished again.
    table.setProperty("roundedHeading", true);
    // The heading took its style when the table made it: it reads the new property again.
    QHeaderView* heading = table.horizontalHeader();
    heading->style()->unpolish(heading);
    heading->style()->polish(heading);
}

// The order matters. Setting a style can reset the application palette, so the palette follows it,
// and the font files are loaded before a font of that family is made the default.
void applyTheme(QApplication& app)
{
    app.setStyle(new ThemeStyle);
    loadFont();
    QFont base(kFontFamily);
    // A size in pixels, like those of the style sheet, so that text keeps its proportion to the
    // fixed heights and paddings there.
    base.setPixelSize(14);
    app.setFont(base);
    app.setPalette(themePalette());
    app.setStyleSheet(themeStyleSheet());
}

// Works synchronously: when it returns, the widgets have handled the change. QWidget passes this
// event on to its children, so sending it to the top-level widgets is enough. A dialog with a
// parent is both a child and a top-level widget and can get it twice, so handlers must bear being
// run again.
void retranslateAllWidgets()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // sendEvent() does not take ownership, so the event can live on the stack.
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &event);
    }
}

// Call it after the application object exists, as qApp is the context that bounds the connection's
// life.
void followInterfaceLanguage()
{
    // Without this flag a second call would add a second connection, and every language change
    // would retranslate all windows twice.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(&Localization::instance(), &Localization::languageChanged, qApp, [] { retranslateAllWidgets(); });
}

} // namespace halix::ui
