#pragma once

class QApplication;
class QPalette;
class QString;
class QTableView;

namespace halix::ui {

// Installs the console's look: the Fusion style, the palette and style sheet made from the
// console's colours and radii, and its font ("Nunito" when it is installed, else the closest
// sans-serif of the system).
void applyTheme(QApplication& app);
QPalette themePalette();
QString themeStyleSheet();
// Rounds the top corners of `table`'s heading, for a table drawn with a rounded border.
void roundHeadingCorners(QTableView& table);

// Makes every window retranslate its texts as soon as the interface language changes.
void followInterfaceLanguage();
// Tells every widget that the language changed (they re-read their translation keys).
void retranslateAllWidgets();

} // namespace halix::ui
