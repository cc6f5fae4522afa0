// Particles, lens flares and sprites: what they simulate and the quads they submit, with time
// driven through the headless engine.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/GlowTexture.h"
#include "platform/render/LensFlare.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  // Minimum and maximum lifetime are set equal, so each particle lives exactly one second unless a
  // test overrides it. The component belongs to an object in the fixture's engine, and calling
  // this again adds a second emitter beside the first.
  ParticleEmitter& makeEmitter(const glm::vec3& position = {0, 0, 0}) {
    SceneObject& object = engine.createObject("Muzzle");
    object.node().setPosition(position);
    ParticleEmitter& emitter = *object.addComponent<ParticleEmitter>();
    emitter.settings().startLifetimeMin = emitter.settings().startLifetimeMax = 1.0f;
    return emitter;
  }
  // Asks one source directly, with no camera or render pass, and starts from an empty batch, so
  // the counts and index 0 refer to that source alone. The fixture's view supplies the orientation
  // for billboards.
  QuadBatch quadsOf(QuadSource& source) {
    QuadBatch batch;
    source.submitQuads(batch, view);
    return batch;
  }
  Engine engine;
  QuadView view;
};

TEST_F(EffectsTest, EmittedParticlesLiveTheirLifeWithinThePool) {
  ParticleEmitter& emitter = makeEmitter();
  emitter.settings().maxParticles = 5;
  emitter.emit(3);
  emitter.emit(4);  // only two more fit
  EXPECT_EQ(emitter.particleCount(), 5u);
  // Read once the pool has filled, so the later comparison covers particles dying and being
  // emitted again, not the first growth.
  const size_t capacity = emitter.poolCapacity();
  // A quarter second is exact in binary, so four steps add up to exactly 1.0 and the particles
  // expire on the fourth step, not one later.
  engine.advanceFrame(0.25f);
  engine.advanceFrame(0.25f);
  // This request is dropped, not queued. A particle born here at 0.5 s would still be alive at 1.0
  // s and spoil the zero count below.
  emitter.emit(1);  // still full
  engine.advanceFrame(0.25f);
  EXPECT_EQ(emitter.particleCount(), 5u);
  engine.advanceFrame(0.25f);  // all five have lived their second
  EXPECT_EQ(emitter.particleCount(), 0u);
  EXPECT_FALSE(emitter.isAlive());
  emitter.emit(5);
  EXPECT_EQ(emitter.poolCapacity(), capacity) << "the pool is not reallocated";
  emitter.clear();
  EXPECT_EQ(emitter.particleCount(), 0u);
}

TEST_F(EffectsTest, ParticlesMoveByVelocityAndGravityAndFadeByTheirGradient) {
  ParticleEmitter& emitter = makeEmitter({0, 1, 0});
  ParticleSettings& s = emitter.settings();
  s.coneAngle = 0.0f;  // straight ahead (+z)
  s.startSpeedMin = s.startSpeedMax = 4.0f;
  s.startLifetimeMin = s.startLifetimeMax = 2.0f;
  s.gravityModifier = 1.0f;
  s.startColor = Color{1, 0.5f, 0, 1};
  // Colour runs from white to blue while alpha runs from 1 to 0, so halfway through life the
  // gradient gives (0.5, 0.5, 1) with alpha 0.5.
  s.colorOverLifetime.setKeys({{Color::white(), 0.0f}, {Color{0, 0, 1, 1}, 1.0f}},
                              {{1.0f, 0.0f}, {0.0f, 1.0f}});
  s.sizeOverLifetime = Curve::linear(0, 1, 1, 3);
  emitter.emit(1);
  // The number of steps matters: ten steps of 0.1 s drop the particle 5.3955, where a continuous
  // fall would give 4.905. One second is also half of the two-second life, which the colour and
  // size checks rely on.
  for (int i = 0; i < 10; ++i)
    engine.advanceFrame(0.1f);
  const ParticleEmitter::Particle& p = emitter.particles().front();
  EXPECT_NEAR(p.age, 1.0f, 1e-4f);
  const glm::vec3 at = emitter.worldPosition(p);
  EXPECT_NEAR(at.z, 4.0f, 1e-3f);
  // Stepped gravity: the sum of 9.81 * k * 0.1 * 0.1 over k = 1..10.
  EXPECT_NEAR(at.y, 1.0f - 9.81f * 0.01f * 55.0f, 1e-3f);
  // The gradient multiplies the start colour: (0.5, 0.5, 1, 0.5) times (1, 0.5, 0, 1) gives (0.5,
  // 0.25, 0, 0.5).
  const Color c = emitter.colorOf(p);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.g, 0.25f, 1e-4f);
  EXPECT_NEAR(c.b, 0.0f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  EXPECT_NEAR(emitter.sizeOf(p), 2.0f, 1e-4f);

  // One billboard facing the view, with the shared glow and additive blending.
  const QuadBatch batch = quadsOf(emitter);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch.state(0).texture, &GlowTexture::shared());
  EXPECT_EQ(batch.state(0).blend, BlendMode::Additive);
  EXPECT_NEAR(glm::distance(batch.corners(0)[0].position, batch.corners(0)[1].position), 2.0f,
              1e-4f);
}

TEST_F(EffectsTest, LocalParticlesFollowTheEmitterAndWorldParticlesStay) {
  for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    ParticleEmitter& emitter = makeEmitter({0, 0, 0});
    emitter.settings().space = space;
    emitter.settings().coneAngle = 0.0f;
    emitter.node().setRotation(math::euler(0, 90, 0));  // forward is +x
    emitter.emit(1);
    engine.advanceFrame(0.1f);
    // The emitter moves only after the particle has flown 0.5 along x, so the two spaces differ in
    // z alone: a local particle is carried to 10, a world one stays at 0.
    emitter.node().setPosition({0, 0, 10});
    const glm::vec3 at = emitter.worldPosition(emitter.particles().front());
    EXPECT_NEAR(at.x, 0.5f, 1e-4f);
    EXPECT_NEAR(at.z, space == SimulationSpace::Local ? 10.0f : 0.0f, 1e-4f);
  }
}

TEST_F(EffectsTest, ContinuousEmissionFollowsTheRateAndEndsWithAShortCycle) {
  ParticleEmitter& emitter = makeEmitter();
  ParticleSettings& s = emitter.settings();
  s.rateOverTime = 20.0f;
  s.duration = 0.5f;
  s.looping = false;
  // Lives far longer than the test runs, so the particle count equals the number emitted.
  s.startLifetimeMin = s.startLifetimeMax = 10.0f;
  emitter.play();
  for (int i = 0; i < 8; ++i)
    engine.advanceFrame(0.05f);  // 0.4 s: 8 particles
  EXPECT_EQ(emitter.particleCount(), 8u);
  EXPECT_TRUE(emitter.isPlaying());
  for (int i = 0; i < 8; ++i)
    engine.advanceFrame(0.05f);  // the cycle ends at 0.5 s
  EXPECT_FALSE(emitter.isPlaying());
  // One particle of slack, because ten additions of 0.05 need not land exactly on the 0.5 s end of
  // the cycle.
  EXPECT_NEAR(static_cast<float>(emitter.particleCount()), 10.0f, 1.0f);
  // The elapsed cycle time must start again from zero here, or the next step would stop the
  // emitter at once.
  emitter.play();  // a new cycle
  engine.advanceFrame(0.05f);
  EXPECT_TRUE(emitter.isPlaying());
}

TEST_F(EffectsTest, TheSameSeedGivesTheSameParticles) {
  auto burst = [&] {
    // Reseeding inside the lambda gives both bursts the same random sequence, though each one uses
    // a new emitter.
    Random::setSeed(7);
    ParticleEmitter& emitter = makeEmitter();
    emitter.settings().startSpeedMin = 1.0f;
    emitter.settings().startSpeedMax = 3.0f;
    emitter.settings().radius = 0.5f;
    emitter.emit(10);
    std::vector<glm::vec3> velocities;
    for (const auto& p : emitter.particles())
      velocities.push_back(p.velocity);
    return velocities;
  };
  const auto first = burst();
  EXPECT_EQ(first, burst());
  // Guards against a generator that returns one constant value, which would pass the equality
  // above.
  EXPECT_NE(first[0], first[1]);
  // The cone angle is left at its default, so directions may lean up to 25 degrees from forward;
  // the small margin absorbs rounding.
  for (const glm::vec3& v : first)
    EXPECT_LE(math::angle(v, math::kForward), 25.0f + 1e-3f);
}

TEST_F(EffectsTest, LensFlareGlowsByBrightnessAndHidesWhenDisabled) {
  SceneObject& object = engine.createObject("Laser");
  object.node().setPosition({1, 2, 3});
  LensFlare& flare = *object.addComponent<LensFlare>();
  flare.setColor({1, 0, 0, 1});
  flare.setSize(0.1f);
  struct Case {
    float brightness;
    float width;  // 0: nothing drawn
    float alpha;
  };
  // Width is size times brightness, so 0.1 at brightness 20 is 2.0 wide. Alpha follows brightness
  // but stops at 1, and zero or negative brightness submits no quad.
  const Case cases[] = {{1, 0.1f, 1}, {20, 2.0f, 1}, {0.5f, 0.05f, 0.5f}, {0, 0, 0}, {-3, 0, 0}};
  for (const Case& c : cases) {
    flare.setBrightness(c.brightness);
    const QuadBatch batch = quadsOf(flare);
    ASSERT_EQ(batch.size(), c.width > 0 ? 1u : 0u) << c.brightness;
    if (batch.empty())
      continue;
    const auto& q = batch.corners(0);
    EXPECT_NEAR(glm::distance(q[0].position, q[1].position), c.width, 1e-5f);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the quad's centre, at the
    // object's height.
    EXPECT_NEAR(((q[0].position + q[2].position) * 0.5f).y, 2.0f, 1e-5f);
    EXPECT_NEAR(q[0].color.a, c.alpha, 1e-5f);
    EXPECT_EQ(batch.state(0).blend, BlendMode::Additive);
  }

  SceneObject& cameraObject = engine.createObject("Camera");
  cameraObject.addComponent<Camera>();
  RenderSystem& render = engine.system<RenderSystem>();
  // The last case left the brightness at -3, which draws nothing, so it must be raised before a
  // missing quad can be put down to disabling.
  flare.setBrightness(1);
  render.render();
  EXPECT_EQ(render.lastFrameStats().quads, 1);
  flare.setEnabled(false);
  render.render();
  EXPECT_EQ(render.lastFrameStats().quads, 0);
}

TEST_F(EffectsTest, SpritesShowTheChosenFrameOfASheet) {
  Texture sheetTexture(40, 20);
  const SpriteSheet sheet(sheetTexture, 4, 2);  // frames 0-3 on the top row, 4-7 below
  struct Case {
    int index;
    glm::vec2 uvMin;
  };
  // A frame covers 0.25 by 0.5 of the texture and v grows upwards, so the top row starts at 0.5.
  // Frame 5 is the second column of the lower row, at (0.25, 0). Indices outside the sheet are
  // clamped: 99 gives frame 7 and -4 gives frame 0.
  const Case cases[] = {
      {0, {0, 0.5f}}, {3, {0.75f, 0.5f}}, {5, {0.25f, 0}}, {99, {0.75f, 0}}, {-4, {0, 0.5f}}};
  for (const Case& c : cases) {
    const Sprite frame = sheet.frame(c.index);
    EXPECT_EQ(frame.uvMin, c.uvMin) << c.index;
    EXPECT_EQ(frame.uvMax, c.uvMin + glm::vec2(0.25f, 0.5f)) << c.index;
    EXPECT_EQ(frame.texture, &sheetTexture);
  }
  EXPECT_EQ(sheet.frames().size(), 8u);

  SceneObject& object = engine.createObject("Indicator");
  object.node().setPosition({0, 0, 4});
  SpriteRenderer& indicator = *object.addComponent<SpriteRenderer>();
  indicator.setSize({2, 1});
  indicator.setFrame(sheet, 5);
  QuadBatch batch = quadsOf(indicator);
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch.state(0).texture, &sheetTexture);
  EXPECT_EQ(batch.corners(0)[0].uv, glm::vec2(0.25f, 0));
  // The quad is centred on the object, so a size of 2 by 1 puts the first corner at half the size
  // to the lower left.
  EXPECT_EQ(batch.corners(0)[0].position, glm::vec3(-1, -0.5f, 4));
  indicator.setFlipX(true);
  // Flipping swaps the left and right u: frame 5 spans 0.25 to 0.5, so the first corner now reads
  // 0.5.
  EXPECT_EQ(quadsOf(indicator).corners(0)[0].uv, glm::vec2(0.5f, 0));

  // As a billboard it turns to the view (looking along +x, its width runs along -z).
  indicator.setBillboard(true);
  view.rotation = math::euler(0, 90, 0);
  batch = quadsOf(indicator);
  const auto& q = batch.corners(0);
  EXPECT_NEAR(q[1].position.z - q[0].position.z, -2.0f, 1e-5f);
  EXPECT_NEAR(q[1].position.x, q[0].position.x, 1e-5f);
}

}  // namespace
}  // namespace orbek
