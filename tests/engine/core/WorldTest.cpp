#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string label) : _label(std::move(label)) {}

protected:
    void Awake() override { g_log.push_back(_label + ".Awake"); }
    void OnEnable() override { g_log.push_back(_label + ".OnEnable"); }
    void Start() override { g_log.push_back(_label + ".Start"); }
    void Update() override { g_log.push_back(_label + ".Update"); }
    void LateUpdate() override { g_log.push_back(_label + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(_label + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(_label + ".OnDestroy"); }

private:
    std::string _label;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    TestWorld test;
};

TEST_F(WorldTest, StepsRunInDocumentedOrder) {
    GameObject* a = test.Create("A");
    a->AddComponent<Recorder>("a");
    GameObject* b = test.Create("B");
    b->AddComponent<Recorder>("b");
    test.Frame();
    const std::vector<std::string> expected{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
                                            "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_log, expected);
    g_log.clear();
    test.world().Destroy(a);
    test.Frame();
    const std::vector<std::string> second{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                          "a.OnDestroy"};
    EXPECT_EQ(g_log, second);
}

}  // namespace
