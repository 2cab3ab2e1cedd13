#pragma once
// A walking character, as the footprint trail sees it.

class IMovable {
public:
    virtual ~IMovable() = default;
    /// How fast the character moves now.
    virtual float Speed() const = 0;
    /// The character is being steered.
    virtual bool IsMove() const = 0;
};
