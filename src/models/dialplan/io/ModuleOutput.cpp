#include "models/dialplan/io/ModuleOutput.h"

#include <atomic>

namespace halix {

namespace {
quint64 nextOutputKey()
{
    static std::atomic<quint64> counter{0};
    return ++counter;
}
} // namespace

ModuleOutput::ModuleOutput(ModuleOutputCondition condition, ModuleOutputExit exit, double height,
                           std::optional<QString> label, bool translateLabel)
    : height(height),
      condition(std::move(condition)),
      exit(std::move(exit)),
      label(std::move(label)),
      translateLabel(translateLabel),
      m_key(nextOutputKey())
{}

NoOutput::NoOutput(ModuleOutputCondition condition, double height)
    : ModuleOutput(std::move(condition), NoExit(), height)
{
    m_noOutput = true;
}

} // namespace halix
