#pragma once
#include <stdexcept>

/// A missing, malformed or ill-shaped asset. The message names the file (and the line and column, or the field).
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
