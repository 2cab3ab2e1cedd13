#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
