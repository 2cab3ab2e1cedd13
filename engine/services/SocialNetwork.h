#pragma once
// The social-network SDK as the game sees it, and a local implementation that records every call.
#include <string>
#include <string_view>
#include <vector>

class ISocialNetwork {
public:
    virtual ~ISocialNetwork() = default;

    /// Starts the SDK with its default flags and no completion callbacks.
    virtual void Init(std::string_view appId, std::string_view locale) = 0;
};

/// Records lines such as "Init(000000000000000, en_US)".
class RecordingSocialNetwork : public ISocialNetwork {
public:
    void Init(std::string_view appId, std::string_view locale) override {
        _calls.push_back("Init(" + std::string(appId) + ", " + std::string(locale) + ")");
    }

    const std::vector<std::string>& Calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};
