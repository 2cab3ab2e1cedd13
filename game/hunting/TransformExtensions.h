#pragma once
// Looking up a treasure below an object.
class Transform;
class Treasure;

class TransformExtensions {
public:
    /// The first treasure on `t` or below it among its active descendants, depth first, or nullptr.
    static Treasure* ContainsTreasure(const Transform& t);
};
