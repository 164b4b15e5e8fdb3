#pragma once

// What a module shows below itself: one output per exit, each a badge (the condition) and
// an exit tile (the module it leads to). Plain data; the editor paints it.

#include "models/dialplan/ModuleIcon.h"

#include <QString>

#include <optional>

namespace halix {

class ModuleOutputCondition
{
public:
    // Which badge this is; the subclasses below set it.
    enum class Kind { Module, Digit, Positive, Negative, None, OnlyOut };

    ModuleOutputCondition(QRgb color, std::optional<ModuleIcon> icon, QString key)
        : ModuleOutputCondition(Kind::Module, color, icon, std::move(key))
    {}

    Kind kind = Kind::Module;
    QRgb color = 0;
    // Without an icon the key is drawn as text.
    std::optional<ModuleIcon> icon;
    double radius = 25;
    double size = 35;
    double borderWidth = 5;
    QString key;

    friend bool operator==(const ModuleOutputCondition&, const ModuleOutputCondition&) = default;

protected:
    ModuleOutputCondition(Kind k, QRgb c, std::optional<ModuleIcon> i, QString outputKey)
        : kind(k), color(c), icon(i), key(std::move(outputKey))
    {}
};

// A badge without icon: its key is drawn as text (the choices of the voice menus).
class DigitCondition : public ModuleOutputCondition
{
public:
    DigitCondition(QRgb color, QString key) : ModuleOutputCondition(Kind::Digit, color, std::nullopt, std::move(key)) {}
};

class PositiveCondition : public ModuleOutputCondition
{
public:
    PositiveCondition()
        : ModuleOutputCondition(Kind::Positive, ModuleColors::kPositive, ModuleIcons::check, QStringLiteral("onTrue"))
    {}
};

class NegativeCondition : public ModuleOutputCondition
{
public:
    NegativeCondition()
        : ModuleOutputCondition(Kind::Negative, ModuleColors::kNegative, ModuleIcons::delete_,
                                QStringLiteral("onFalse"))
    {}
};

class NoCondition : public ModuleOutputCondition
{
public:
    NoCondition()
        : ModuleOutputCondition(Kind::None, ModuleColors::kTerminal, ModuleIcons::delete_, QStringLiteral("next"))
    {}
};

class OnlyOutCondition : public ModuleOutputCondition
{
public:
    OnlyOutCondition()
        : ModuleOutputCondition(Kind::OnlyOut, ModuleColors::kTerminal, ModuleIcons::hang_up, QStringLiteral("next"))
    {}
};

class ModuleOutputExit
{
public:
    ModuleOutputExit(std::optional<QString> moduleName, QRgb color, ModuleIcon icon)
        : moduleName(std::move(moduleName)), color(color), icon(icon)
    {}

    std::optional<QString> moduleName;
    QRgb color = 0;
    ModuleIcon icon;

    // True for NoExit: the output leads nowhere.
    bool isNoExit() const { return m_noExit; }

    friend bool operator==(const ModuleOutputExit&, const ModuleOutputExit&) = default;

protected:
    bool m_noExit = false;
};

class NoExit : public ModuleOutputExit
{
public:
    NoExit() : ModuleOutputExit(QStringLiteral("NoExit"), ModuleColors::kNoExit, ModuleIcons::add) { m_noExit = true; }
};

class ModuleOutput
{
public:
    ModuleOutput(ModuleOutputCondition condition, ModuleOutputExit exit, double height,
                 std::optional<QString> label = std::nullopt, bool translateLabel = true);

    double height = 0;
    ModuleOutputCondition condition;
    ModuleOutputExit exit;
    std::optional<QString> label;
    bool translateLabel = true;

    // True for NoOutput: the badge alone, the output of a terminal module.
    bool isNoOutput() const { return m_noOutput; }

    friend bool operator==(const ModuleOutput&, const ModuleOutput&) = default;

protected:
    bool m_noOutput = false;
};

class NoOutput : public ModuleOutput
{
public:
    NoOutput(ModuleOutputCondition condition, double height);
};

} // namespace halix
