#pragma once

// One input slot above a module: a module that links to it, or none (NoInput).

#include <memory>

namespace halix {

class DialplanModule;

class ModuleInput
{
public:
    ModuleInput(double height, std::shared_ptr<const DialplanModule> module) : height(height), module(std::move(module))
    {}

    double height = 0;
    // Null for NoInput.
    std::shared_ptr<const DialplanModule> module;

    friend bool operator==(const ModuleInput&, const ModuleInput&) = default;
};

// The single input of a module that nothing links to.
class NoInput : public ModuleInput
{
public:
    explicit NoInput(double height) : ModuleInput(height, nullptr) {}
};

} // namespace halix
