/*
 * Constructors of the outputs drawn below a module.
 */
#include "models/dialplan/io/ModuleOutput.h"

namespace halix {

ModuleOutput::ModuleOutput(ModuleOutputCondition condition, ModuleOutputExit exit, double height,
                           std::optional<QString> label, bool translateLabel)
    : height(height),
      condition(std::move(condition)),
      exit(std::move(exit)),
      label(std::move(label)),
      translateLabel(translateLabel)
{}

NoOutput::NoOutput(ModuleOutputCondition condition, double height)
    : ModuleOutput(std::move(condition), NoExit(), height)
{
    // The flag sits in the base class, so it survives when a NoOutput is copied into a plain
    // ModuleOutput.
    m_noOutput = true;
}

} // namespace halix
