#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

#include "engine/storage/Resources.h"

/// The message of the AssetError that `action` throws; fails the test when it throws none.
inline std::string AssetErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AssetError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no AssetError thrown";
    return {};
}

/// A builder's data (JSON text) that must be refused with an error containing `message`; `name` names the case.
struct BadAsset {
    const char* name;
    const char* builder;
    const char* data;
    const char* message;
};

/// Builds `data` (JSON text) with the template builder `builder` into `root` and expects an AssetError whose
/// message contains `message`.
inline void ExpectBuildError(GameObject& root, const char* builder, const char* data, const char* message) {
    const Template made = TemplateRegistry::Make("Bad", builder, nlohmann::json::parse(data));
    ASSERT_TRUE(made) << builder;
    const std::string error = AssetErrorOf([&] { made.build(root, made.Data()); });
    EXPECT_NE(error.find(message), std::string::npos) << data << ": " << error;
}
