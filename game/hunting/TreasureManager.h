#pragma once
// The treasure catalogue: hands out treasure kinds in a fixed, looping, saved sequence and owns the list of
// every live treasure point.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "game/hunting/TreasureType.h"

class Treasure;
class TreasurePoint;

class TreasureManager : public Component {
public:
    using TreasureType = ::TreasureType;

    static TreasureManager* Instance() { return _instance; }

    /// Presents every treasure made; the reveal overlay subscribes its SetItem here.
    static inline Notification<Treasure&> OnReveal;

    /// When set, every treasure handed out is a copy of it.
    Template testTreasurePrefab;
    std::vector<Template> trash;
    std::vector<Template> precious;
    std::vector<Template> expencive;
    std::vector<Template> custom1;
    std::vector<Template> custom2;
    std::vector<Template> custom3;
    std::vector<Template> secretChest;
    /// Every live treasure point, in the order added; a point leaves it when it is destroyed.
    std::vector<TreasurePoint*> PointsList;
    /// The kinds handed out, one entry per treasure; loops.
    std::vector<TreasureType> treasureQueue;

    /// Index in treasureQueue of the next kind to hand out.
    int CurrentPosition() const { return _currentPosition; }

    /// Handler of a point's find: the next treasure appears where the point was and the point goes.
    void TreasureFinding(TreasurePoint& point);
    /// The reward of an opened chest: always an expensive treasure, and the sequence still advances.
    void SpawnChestTreasure();
    /// A template of the kind, or nullptr when the kind has none.
    const Template* GetTreasure(TreasureType type) const;
    /// The template of that name in any kind's list, or nullptr.
    const Template* FindTreasure(const std::string& name) const;
    /// Makes the treasure at `position` (world), advances and saves the sequence, and reveals the treasure.
    /// A missing template makes no treasure but still uses up its entry.
    Treasure* SpawnTreasure(const Vector3& position, const Template* prefab);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline TreasureManager* _instance = nullptr;

    Routine LoadData();
    /// The kind of the next treasure; Trash when the queue is empty.
    TreasureType NextKind() const;
    const std::vector<Template>& TemplatesOf(TreasureType type) const;

    int _currentPosition = 0;
    Notification<TreasurePoint&>::Token _findToken = 0;
};
