/*
 * Gathers small helpers for wrapping numbers, stepping towards targets, hashing, drawing random
 * values and releasing scene objects. The seeded draws build on NextUnilateral(), so they consume
 * the caller's generator and repeat with its seed, whereas RandomBool() and RandomScalar() use the
 * engine's own random source. DestroyObject() goes through hooks and a nesting count that are
 * shared by the whole program.
 */
#include "foundation/utils.h"

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "foundation/seeded_random.h"

namespace Utils {

namespace {
constexpr int32_t kUnilateralSteps = 10000;
int32_t deletionStackDepth = 0;
ObjectPools objectPools;

// A release hook takes over completely. Without one the object is switched off and then destroyed
// through its scene; an object in no scene is only switched off.
void Release(engine::SceneObject& object) {
    if (objectPools.release) {
        objectPools.release(object);
        return;
    }
    object.SetActive(false);
    if (engine::Scene* scene = object.GetScene()) scene->Destroy(object);
}
}  // namespace

int32_t Mod(int32_t val, int32_t m) {
    if (m < 1) return 0;
    // The remainder takes the sign of val, so -1 with m 5 gives -1 here and 4 after the shift.
    int32_t r = val % m;
    return r < 0 ? r + m : r;
}

float Mod(float val, float m) {
    // Phrased as a negated comparison so that a NaN m also returns 0.
    if (!(m > 0.0f)) return 0.0f;
    float r = std::fmod(val, m);
    return r < 0.0f ? r + m : r;
}

int32_t RoundedFloor(int32_t val, int32_t length) {
    if (length == 0) return 0;
    // In 64 bits: the int32 minimum divided by -1 has no int32 answer.
    int64_t q = static_cast<int64_t>(length) * (static_cast<int64_t>(val) / length);
    // Division rounds towards zero, so negatives off a multiple go one length lower: -7 with
    // length 5 gives q -5 and result -10, while -10 stays -10.
    int64_t result = (val >= 0 || val == q) ? q : q - length;
    // The result can fall below int32: its minimum with length 5 gives -2147483650. It wraps here,
    // and the wrapping subtraction in Repeat() still arrives at the right remainder, 2.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(result)));
}

int32_t Repeat(int32_t val, int32_t m) {
    if (m == 0) return val;
    return engine::math::WrapSub(val, RoundedFloor(val, m));
}

uint32_t RoundedFloor(uint32_t val, uint32_t length) { return length == 0 ? 0 : length * (val / length); }
uint32_t Repeat(uint32_t val, uint32_t m) { return m == 0 ? val : val % m; }

float RoundedFloor(float val, float length) { return std::floor(val / length) * length; }

float Repeat(float val, float repeat) { return engine::math::Repeat(val, repeat); }

float DeltaRepeat(float a, float b, float repeat) {
    float d = Repeat(a - b, repeat);
    // Past half the period the way round the other side is shorter: 340 of 360 becomes -20.
    return d > repeat / 2.0f ? d - repeat : d;
}

float MoveTowards(float val, float target, float maxDelta, float positiveScalar) {
    // The scalar changes upward steps only: with maxDelta 2 and scalar 0.5, a rise moves 1 and a
    // fall 2.
    float step = val < target ? maxDelta * positiveScalar : maxDelta;
    if (std::fabs(target - val) <= step) return target;
    return val < target ? val + step : val - step;
}

float MoveUnilateralTowards(float val, bool isOne, float maxUpDelta, float maxDownDelta) {
    float target = isOne ? 1.0f : 0.0f;
    // A negative maxDownDelta means falling at the upward rate.
    float step = (isOne || maxDownDelta < 0.0f) ? maxUpDelta : maxDownDelta;
    if (std::fabs(target - val) <= step) return target;
    return val < target ? val + step : val - step;
}

bool IsAbout(float val, float isAbout, float epsilon) { return std::fabs(val - isAbout) <= epsilon; }

bool IsAbout(const engine::Vec3& v, const engine::Vec3& a, float e) {
    return IsAbout(v.x, a.x, e) && IsAbout(v.y, a.y, e) && IsAbout(v.z, a.z, e);
}

bool IsAbout(const engine::Quat& v, const engine::Quat& a, float e) {
    return IsAbout(v.x, a.x, e) && IsAbout(v.y, a.y, e) && IsAbout(v.z, a.z, e) && IsAbout(v.w, a.w, e);
}

int32_t GetSumOfAllNumbersUpToNumber(int32_t n) {
    using namespace engine::math;
    // 4 gives (4 + 16) / 2 = 10. The product fits int32 for n up to 46340.
    return WrapAdd(n, WrapMul(n, n)) / 2;
}

int32_t GetNumberThatIsForSumOfAllNumbersUpToNumber(int32_t sum) {
    if (sum < 1) return 0;
    // 8 x sum overflows int32 for large sums; work in 64 bits and take the root in single precision.
    float root = std::sqrt(static_cast<float>(8 * static_cast<int64_t>(sum)));
    // The root is an estimate that the loop corrects. For 9 it gives 4, whose sum 10 is too large,
    // so n drops to 3, as 6 fits and 10 does not.
    int64_t n = FloorToInt(root * 0.5f);
    constexpr int kMaxCorrections = 10;
    for (int i = 0; i < kMaxCorrections; ++i) {
        int64_t t = n * (n + 1) / 2;
        if (t <= sum && (n + 1) * (n + 2) / 2 > sum) break;
        n = t < sum ? n + 1 : (n > 0 ? n - 1 : 0);
    }
    return static_cast<int32_t>(n);
}

uint32_t sdbm(uint32_t hash, int32_t data) {
    auto bits = static_cast<uint32_t>(data);
    // Feeds the lowest byte first by shifting, so the hash does not depend on the machine's byte
    // order.
    for (int i = 0; i < 4; ++i) hash = sdbm(hash, static_cast<uint8_t>(bits >> (8 * i)));
    return hash;
}

float NextUnilateral(SeededRandom& rand) {
    // Yields steps from 0 to 0.9999 and never 1, so NextBool() is always true at 1 and always
    // false at 0.
    return Clamp01(static_cast<float>(rand.Next(0, kUnilateralSteps)) / static_cast<float>(kUnilateralSteps));
}

bool NextBool(SeededRandom& rand, float percentageTrue) { return NextUnilateral(rand) < percentageTrue; }

bool NextBoolStrict(SeededRandom& rand, float percentageTrue) {
    // Returns without drawing, unlike NextBool(). Swapping one for the other would shift the rest
    // of the seeded stream.
    if (percentageTrue <= 0.0f) return false;
    return NextUnilateral(rand) < percentageTrue;
}

float NextBilateral(SeededRandom& rand) { return 2.0f * NextUnilateral(rand) - 1.0f; }

// The exponent runs from -1 to just under 1, so variance 2 gives factors from 0.5 to just under 2.
float NextScalar(SeededRandom& rand, float variance) { return std::pow(variance, NextBilateral(rand)); }

// A count of 0 also returns 0 but uses up a draw, so the caller must check for an empty list
// before indexing.
int32_t NextIndex(SeededRandom& rand, int32_t count) { return count < 0 ? 0 : rand.Next(count); }

bool RandomBool(float chanceOfTrue) {
    if (chanceOfTrue <= 0.0f) return false;
    if (chanceOfTrue >= 1.0f) return true;
    return engine::Random::Value() < chanceOfTrue;
}

float RandomScalar(float variance) { return std::pow(variance, 2.0f * engine::Random::Value() - 1.0f); }

engine::SceneObject* FindDirectChild(const engine::SceneObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i).Name() == name) return &parent->Child(i);
    return nullptr;
}

void DestroyObject(engine::SceneObject* object, bool isSafeToChangeParents) {
    if (!object) return;
    // The release hook may lead back here: the depth goes to 2, returns to 1, and reaches 0 only
    // when the outer call ends.
    ++deletionStackDepth;
    Release(*object);
    // Only the outermost release moves pooled objects home: an inner one may run while parents must not change.
    if (--deletionStackDepth == 0 && objectPools.attachToPools) objectPools.attachToPools(isSafeToChangeParents);
}

void SetObjectPools(const ObjectPools& pools) { objectPools = pools; }

}  // namespace Utils
