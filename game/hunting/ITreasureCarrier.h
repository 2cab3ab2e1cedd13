#pragma once
// What the hunt needs of whatever carries its finds away: whether it can take another one. While a carrier
// is full the dig button is locked, points stay unfound and the readout says so. The carrier registers itself;
// without one nothing is ever full.

class ITreasureCarrier {
public:
    virtual ~ITreasureCarrier() = default;

    /// Holds as many finds as it can take.
    virtual bool IsFull() const = 0;

    /// The carrier in play, or nullptr.
    static ITreasureCarrier* Current() { return _current; }
    /// A carrier is in play and full.
    static bool IsCurrentFull() { return _current && _current->IsFull(); }
    static void Register(ITreasureCarrier& carrier) { _current = &carrier; }
    /// Nothing happens when another carrier is in play.
    static void Unregister(const ITreasureCarrier& carrier) {
        if (_current == &carrier) _current = nullptr;
    }

private:
    static inline ITreasureCarrier* _current = nullptr;
};
