/*
 * Covers materials, the renderers that use them, and the textures made in code. A material starts
 * with its shader's defaults and keeps further values by property name. Renderers share one
 * material until an instance is asked for, and only then get a copy of their own. Textures are
 * looked up by name and built on first use, and mipmap levels are made by halving a texture again
 * and again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/TestWorld.h"

namespace {

TEST(MaterialTest, ShadersStartFromTheirDeclaredDefaults) {
    const Material lit("Lit");
    EXPECT_EQ(lit.MainColor(), Color::White());
    EXPECT_FALSE(lit.IsTransparent());

    const Material cone("DetectorCone");
    EXPECT_FLOAT_EQ(cone.GetFloat("_Angle"), 45.f);
    EXPECT_FLOAT_EQ(cone.GetFloat("_Amplitude"), 1.f);
    EXPECT_TRUE(cone.HasProperty("_Color"));
    EXPECT_TRUE(cone.IsTransparent());
}

TEST(MaterialTest, PropertiesAreKeptByNameAndUnsetOnesReadAsZero) {
    Material material("Unlit");
    material.SetFloat("_Amplitude", 8.f);
    material.SetColor("_Color", Color{1, 0, 0, 0.5f});
    material.SetVector("_Wind", {1, 2, 3, 4});
    material.SetFloat("_Amplitude", 3.f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Amplitude"), 3.f);
    // Setting a property twice replaces the value: _Amplitude was 8, is now 3, and still takes one
    // entry.
    EXPECT_EQ(material.Floats().size(), 1u);
    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(material.GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.f);
    // Reading an unset property gives zero and does not create it, as the HasProperty check after
    // it shows.
    EXPECT_EQ(material.GetColor("_Missing"), Color::Clear());
    EXPECT_FALSE(material.HasProperty("_Missing"));
    material.SetMainColor(Color{0, 1, 0, 0.25f});
    // The main colour is stored under the name _BaseColor, so it can also be read as an ordinary
    // property.
    EXPECT_EQ(material.GetColor("_BaseColor"), (Color{0, 1, 0, 0.25f}));
}

TEST(MaterialTest, RendererInstanceIsCopiedOnceAndLeavesTheSharedMaterialAlone) {
    TestWorld test;
    const MaterialPtr shared = MakeMaterial("Lit", Color{0.5f, 0.5f, 0.5f, 1});
    auto* a = test.Create("A")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::Box()), shared);
    auto* b = test.Create("B")->AddComponent<MeshRenderer>(a->mesh, shared);
    // The first call copies the shared material into the renderer, and later calls return that
    // same copy. Changes to it therefore touch this renderer alone, while b still draws with the
    // shared one.
    const MaterialPtr own = a->MaterialInstance();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->MaterialInstance(), own);
    own->SetFloat("_Amplitude", 2.f);
    // The copy takes over the values the shared material had; the amplitude was set only
    // afterwards, and on the copy.
    EXPECT_EQ(own->MainColor(), shared->MainColor());
    EXPECT_FALSE(shared->HasProperty("_Amplitude"));
    EXPECT_EQ(b->material, shared);
    // Assigning another material and asking again makes a fresh copy of that one.
    a->material = MakeMaterial("Unlit");
    EXPECT_EQ(a->MaterialInstance()->Shader(), "Unlit");
}

TEST(MeshRendererTest, OnlyEnabledRenderersOfActiveObjectsAreListed) {
    TestWorld test;
    GameObject* object = test.Create("Palm");
    auto* renderer = object->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshFactory::Box({2, 2, 2})),
                                                        MakeMaterial("Lit"));
    object->transform().SetPosition({10, 0, 0});
    test.Frame();
    ASSERT_EQ(MeshRenderer::All().size(), 1u);
    EXPECT_NEAR(renderer->WorldBounds().Center().x, 10.f, 1e-5f);
    // The object being active and the renderer being enabled are separate conditions. Each is
    // switched off while the other holds, and the list follows without a new frame.
    object->SetActive(false);
    EXPECT_TRUE(MeshRenderer::All().empty());
    object->SetActive(true);
    renderer->SetEnabled(false);
    EXPECT_TRUE(MeshRenderer::All().empty());
}

TEST(TextureLibraryTest, BuiltInTexturesAreBuiltOnceAndUnknownNamesAreEmpty) {
    const TexturePtr prints = TextureLibrary::Get("Footprints");
    ASSERT_TRUE(prints);
    // Pointers are compared, so the second lookup must return the very same texture and not an
    // equal one.
    EXPECT_EQ(prints, TextureLibrary::Get("Footprints"));
    EXPECT_EQ(prints->pixels.size(), static_cast<size_t>(prints->width * prints->height * 4));
    // A print is darker than its see-through ground.
    float maxAlpha = 0;
    // The strongest alpha is taken along one row at 30% of the height, so the test does not depend
    // on the column where the print lies.
    for (int x = 0; x < prints->width; ++x) maxAlpha = std::max(maxAlpha, prints->GetPixel(x, prints->height * 3 / 10).a);
    EXPECT_GT(maxAlpha, 0.3f);
    EXPECT_FLOAT_EQ(prints->GetPixel(0, 0).a, 0.f);
    EXPECT_EQ(TextureLibrary::Get("NoSuchTexture"), nullptr);
    // Registering hands over a function that makes the texture, and Get runs it to answer the
    // lookup.
    TextureLibrary::Register("Red", [] { return Texture(2, 2, Color{1, 0, 0, 1}); });
    EXPECT_EQ(TextureLibrary::Get("Red")->GetPixel(1, 1), (Color{1, 0, 0, 1}));
}

// Mipmap levels are made on the CPU: each texel is the rounded mean of the four under it, a side of one stays
// one, and the chain ends at 1 x 1.
TEST(TextureTest, HalvingAveragesEachTwoByTwoBlockDownToOneTexel) {
    Texture texture(4, 1);
    const uint8_t reds[4] = {0, 255, 10, 13};
    // Four bytes make a texel, so x * 4 is its red byte. Green, blue and alpha keep the values the
    // constructor gave them.
    for (int x = 0; x < 4; ++x) texture.pixels[static_cast<size_t>(x) * 4] = reds[x];
    texture.repeat = false;
    const Texture half = texture.Halved();
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.pixels[0], 128);  // (0 + 255) / 2, rounded
    EXPECT_EQ(half.pixels[4], 12);   // (10 + 13) / 2, rounded
    EXPECT_EQ(half.pixels[3], 255);  // alpha stays
    // The wrap setting has to pass to each smaller level along with the pixels.
    EXPECT_FALSE(half.repeat);
    const Texture last = half.Halved();
    EXPECT_EQ(last.width, 1);
    EXPECT_EQ(last.height, 1);
    EXPECT_EQ(last.pixels[0], 70);  // (128 + 12) / 2
}

}  // namespace
