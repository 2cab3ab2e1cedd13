#include "engine/core/Template.h"

std::map<std::string, TemplateBuilder>& TemplateRegistry::Builders() {
    static std::map<std::string, TemplateBuilder> builders;
    return builders;
}

void TemplateRegistry::Register(const std::string& builderName, TemplateBuilder builder) {
    Builders()[builderName] = std::move(builder);
}

bool TemplateRegistry::Has(const std::string& builderName) { return Builders().contains(builderName); }

Template TemplateRegistry::Make(const std::string& name, const std::string& builderName, nlohmann::json data) {
    const auto found = Builders().find(builderName);
    if (found == Builders().end()) return {};
    return Template{name, found->second, std::move(data)};
}
