#pragma once
// What the tutorial needs of the upgrade shop: the saved equipment levels applied before the first fill of the
// zones (the detector's level picks the zone group), the spot its pointer arrow leads to, and whether an upgrade
// is affordable now. The shop registers itself.

class Transform;

class IUpgradeOffer {
public:
    virtual ~IUpgradeOffer() = default;

    /// Applies the saved levels, once, whoever asks first.
    virtual void ApplySavedLevels() = 0;
    /// The spot the arrow points at, or nullptr.
    virtual Transform* UpgradeZone() const = 0;
    /// The next upgrade is affordable.
    virtual bool IsUpgradeAllow() const = 0;

    /// The shop in play, or nullptr.
    static IUpgradeOffer* Current() { return _current; }
    static void Register(IUpgradeOffer& offer) { _current = &offer; }
    /// Nothing happens when another shop is in play.
    static void Unregister(const IUpgradeOffer& offer) {
        if (_current == &offer) _current = nullptr;
    }

private:
    static inline IUpgradeOffer* _current = nullptr;
};
