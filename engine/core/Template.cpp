/*
 * Pairs named builders with JSON data to form templates. Make copies the builder out of the
 * registry, so registering the same name again changes only templates made afterwards.
 */
#include "engine/core/Template.h"

#include <nlohmann/json.hpp>

Template::Template(std::string name, TemplateBuilder build) : name(std::move(name)), build(std::move(build)) {}

Template::Template(std::string name, TemplateBuilder build, const nlohmann::json& data)
    : name(std::move(name)), build(std::move(build)), _data(std::make_shared<const nlohmann::json>(data)) {}

const nlohmann::json& Template::Data() const {
    // Static, so the reference returned for a template without data stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return _data ? *_data : empty;
}

std::map<std::string, TemplateBuilder>& TemplateRegistry::Builders() {
    static std::map<std::string, TemplateBuilder> builders;
    return builders;
}

void TemplateRegistry::Register(const std::string& builderName, TemplateBuilder builder) {
    Builders()[builderName] = std::move(builder);
}

bool TemplateRegistry::Has(const std::string& builderName) { return Builders().contains(builderName); }

Template TemplateRegistry::Make(const std::string& name, const std::string& builderName, const nlohmann::json& data) {
    const auto found = Builders().find(builderName);
    // An unknown builder gives a default Template, whose empty build function makes it test false.
    if (found == Builders().end()) return {};
    return Template{name, found->second, data};
}
