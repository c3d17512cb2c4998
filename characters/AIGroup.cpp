/*
 * Fills an area with cloned prefabs and tops up their number while the time of day allows it.
 * Start lays out the spawn points and makes one attempt after each; from then on Update tries
 * again when the interval has passed, the group is below its limit and the player faces away from
 * it. A clone's death event removes it from m_AliveAgents, which makes room for another. Day and
 * night groups also keep their clones in a pool, which is destroyed when the opposite state comes.
 */
#include "characters/AIGroup.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/npckit/KitRandom.h"
#include "platform/survival/DayNight.h"
#include "platform/survival/EntityEventHandler.h"

namespace castaway {

void AIGroup::Reflect(engine::TypeBuilder<AIGroup>& t) {
    t.Field("m_GroupColor", &AIGroup::m_GroupColor)
        .Field("m_EnableSpawning", &AIGroup::m_EnableSpawning)
        .Field("m_MakeAgentsChildren", &AIGroup::m_MakeAgentsChildren)
        .Field("m_Prefabs", &AIGroup::m_Prefabs)
        .Field("m_GroupRadius", &AIGroup::m_GroupRadius)
        .Field("m_MaxCount", &AIGroup::m_MaxCount)
        .Field("m_SpawnMode", &AIGroup::m_SpawnMode)
        .Field("m_SpawnInterval", &AIGroup::m_SpawnInterval)
        .Op("TrySpawn", &AIGroup::TrySpawn)
        .Op("AliveCount", &AIGroup::AliveCount);
}

namespace {
// A uniform random point in the unit disc.
engine::Vec2 InsideUnitCircle(npckit::KitRandom& random) {
    const float a = random.Range(0, 6.2831853f);
    // Area grows with the square of the radius, so the root keeps the density even: 0.25 gives
    // radius 0.5, and that inner disc holds a quarter of the area.
    const float r = std::sqrt(random.Value());
    return {r * std::cos(a), r * std::sin(a)};
}
}  // namespace

int AIGroup::AliveCount() const {
    int n = 0;
    for (auto& a : m_AliveAgents) n += a ? 1 : 0;
    return n;
}

bool AIGroup::Allowed() const {
    const survival::DayState now = survival::DayNight::Of(engine()).Now();
    switch (static_cast<SpawnMode>(m_SpawnMode)) {
        case SpawnMode::AllDay:
            return true;
        case SpawnMode::AtNight:
            return now == survival::DayState::Night;
        case SpawnMode::AtDaytime:
            return now == survival::DayState::Day;
    }
    return false;
}

void AIGroup::Start() {
    auto& random = npckit::KitRandom::Of(engine());
    for (int i = 0; i < m_MaxCount; ++i) {
        const engine::Vec2 u = InsideUnitCircle(random);
        const engine::Vec2 v = InsideUnitCircle(random);
        engine::Vec3 p = object().Position() + engine::Vec3{u.x * m_GroupRadius, 0, v.y * m_GroupRadius};
        navigation::NavMeshHit hit;
        if (navigation::SamplePosition(engine(), p, hit, 10)) p = hit.position;
        m_SpawnPoints.push_back(p);
        // The first attempt can use only the first point; later ones pick at random among the
        // points added so far.
        TrySpawn();
    }
    m_Player = engine().FindTagged("Player");
}

void AIGroup::TrySpawn() {
    if (!Allowed() || m_Prefabs.empty() || m_SpawnPoints.empty()) return;
    // Set before the prefab is checked, so a pick without a root also waits out the interval: at
    // 100 s with an interval of 30, Update tries again after 130 s.
    m_LastUpdateTime = static_cast<float>(engine().time.time) + m_SpawnInterval;
    auto& random = npckit::KitRandom::Of(engine());
    const engine::Prefab& prefab =
        m_Prefabs[static_cast<std::size_t>(random.Index(static_cast<int>(m_Prefabs.size())))];
    const engine::Vec3 at =
        m_SpawnPoints[static_cast<std::size_t>(random.Index(static_cast<int>(m_SpawnPoints.size())))];
    engine::Object* tmpl = prefab.root.get();
    if (!tmpl) return;
    engine::Object* o = engine().Clone(*tmpl, at, engine::Quat::Euler(0, random.Range(-360, 360), 0));
    if (!o) return;
    // All-day clones join neither pool, so the clearing in Update leaves them alone.
    if (m_SpawnMode == static_cast<int>(SpawnMode::AtDaytime)) DayAnimalPool.emplace_back(o);
    if (m_SpawnMode == static_cast<int>(SpawnMode::AtNight)) NightAnimalPool.emplace_back(o);
    if (m_MakeAgentsChildren) o->SetParent(owner(), true);
    if (auto* hub = o->Get<survival::EntityEventHandler>()) {
        m_AliveAgents.emplace_back(hub);
        engine::Ref<survival::EntityEventHandler> ref(hub);
        engine::Ref<AIGroup> self(this);
        // The event may fire after the group has gone, so the handler holds Refs and checks both
        // before use.
        deathListeners_.push_back(hub->Death.Connect([self, ref] {
            if (self && ref) self->On_AgentDeath(*ref);
        }));
    }
}

void AIGroup::On_AgentDeath(survival::EntityEventHandler& agent) {
    engine().log.Info(agent.object().Path());
    std::erase_if(m_AliveAgents, [&agent](const auto& r) { return !r || r.get() == &agent; });
}

void AIGroup::Update() {
    std::erase_if(m_AliveAgents, [](const auto& r) { return !r; });
    if (m_EnableSpawning && engine().time.time > m_LastUpdateTime && AliveCount() < m_MaxCount && m_Player) {
        const engine::Vec3 toGroup = object().Position() - m_Player->Position();
        // Negative means the group lies behind the player: facing +z from the origin, a group at z
        // = -20 gives -20, so spawning goes ahead.
        if (engine::Vec3::Dot(m_Player->Forward(), toGroup) < 0) TrySpawn();
    }
    const survival::DayState now = survival::DayNight::Of(engine()).Now();
    auto clear = [&](std::vector<engine::Ref<engine::Object>>& pool) {
        for (auto& o : pool)
            if (o) engine().Destroy(o.get());
        // An empty pool fails the tests below, so the clearing does not repeat every frame;
        // Allowed refuses new clones until the group's own state returns.
        pool.clear();
        m_AliveAgents.clear();
    };
    if (m_SpawnMode == static_cast<int>(SpawnMode::AtNight) && now == survival::DayState::Day &&
        !NightAnimalPool.empty())
        clear(NightAnimalPool);
    if (m_SpawnMode == static_cast<int>(SpawnMode::AtDaytime) && now == survival::DayState::Night &&
        !DayAnimalPool.empty())
        clear(DayAnimalPool);
}

}  // namespace castaway
