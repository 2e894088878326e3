#pragma once

// Small rules that every part of the game leans on. Their edge cases are part of the game: level layouts and
// checkpoint arithmetic depend on them, so each states what it does at zero, at the ends and with bad input.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/math/random.h"

class SeededRandom;

namespace engine {
class SceneObject;
}

namespace Utils {

/// In [0, m); 0 when m < 1.
int32_t Mod(int32_t val, int32_t m);
/// In [0, m) with the remainder's sign fixed; 0 when m <= 0.
float Mod(float val, float m);
/// The largest multiple of `length` not above `val`; 0 for a length of 0.
int32_t RoundedFloor(int32_t val, int32_t length);
/// val - RoundedFloor(val, m): in [0, m) for m > 0; `val` itself for m = 0.
int32_t Repeat(int32_t val, int32_t m);
uint32_t RoundedFloor(uint32_t val, uint32_t length);
uint32_t Repeat(uint32_t val, uint32_t m);
float RoundedFloor(float val, float length);
/// In [0, repeat].
float Repeat(float val, float repeat);
/// The signed shortest step from b to a on a cycle of `repeat`, in (-repeat/2, repeat/2].
float DeltaRepeat(float a, float b, float repeat);

inline int32_t Abs(int32_t v) { return engine::math::WrapAbs(v); }
inline float Abs(float v) { return std::fabs(v); }
inline int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Squared(float x) { return x * x; }
inline int32_t Sign(bool b) { return b ? 1 : -1; }
inline int32_t ToInt(bool b) { return b ? 1 : 0; }
inline float Clamp01(float v) { return engine::math::Clamp01(v); }
inline float LinearInverse(float v) { return 1.0f - v; }
inline float SafeRatio0(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
inline float SafeRatio1(float a, float b) { return b == 0.0f ? 1.0f : a / b; }
inline float InverseLerpUnclamped(float min, float max, float t) { return (t - min) / (max - min); }
/// Steps towards `target`, `positiveScalar` times faster on the way up; lands exactly on it.
float MoveTowards(float val, float target, float maxDelta, float positiveScalar);
/// An in-amount rising to 1 or falling to 0 at different rates.
float MoveUnilateralTowards(float val, bool isOne, float maxUpDelta, float maxDownDelta);
inline float Floor(float v) { return std::floor(v); }
inline int32_t FloorToInt(float v) { return engine::math::FloorToInt(v); }
inline int32_t CeilToInt(float v) { return engine::math::CeilToInt(v); }
/// Nearest integer, halves to the even neighbour.
inline int32_t RoundToInt(float v) { return engine::math::RoundToInt(v); }
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsValidVector(const engine::Vec3& v) { return engine::math::IsFinite(v); }
inline bool IsValidQuaternion(const engine::Quat& q) { return engine::math::IsFinite(q); }
bool IsAbout(float val, float isAbout, float epsilon);
bool IsAbout(const engine::Vec3& val, const engine::Vec3& isAbout, float epsilon);
bool IsAbout(const engine::Quat& val, const engine::Quat& isAbout, float epsilon);
/// The triangular number n(n+1)/2, wrapping like all int32 arithmetic.
int32_t GetSumOfAllNumbersUpToNumber(int32_t n);
/// The n whose triangular number is the largest not above `sum`; 0 below 1.
int32_t GetNumberThatIsForSumOfAllNumbersUpToNumber(int32_t sum);
/// One step of the sdbm hash: hash * 65599 + b, wrapping.
inline uint32_t sdbm(uint32_t hash, uint8_t b) { return hash * 65599u + b; }
/// Four steps over the bytes of `data`, lowest first.
uint32_t sdbm(uint32_t hash, int32_t data);

// Seeded draws: each consumes exactly the draws stated, so that a chunk's layout repeats.

/// One draw: 0 to 0.9999 in steps of 0.0001.
float NextUnilateral(SeededRandom& rand);
/// One draw, whatever the probability.
bool NextBool(SeededRandom& rand, float percentageTrue);
/// No draw when percentageTrue <= 0, else one.
bool NextBoolStrict(SeededRandom& rand, float percentageTrue);
/// One draw: -1 to 0.9998.
float NextBilateral(SeededRandom& rand);
/// One draw: a factor between 1/variance and variance.
float NextScalar(SeededRandom& rand, float variance);
/// One integer draw in [0, count) for an index; a negative count draws nothing and gives 0.
int32_t NextIndex(SeededRandom& rand, int32_t count);
/// One draw: an element; the default for an empty list, with no draw.
template <class T>
T NextArray(SeededRandom& rand, const std::vector<T>& array) {
    if (array.empty()) return T{};
    return array[static_cast<size_t>(NextIndex(rand, static_cast<int32_t>(array.size())))];
}

// Unseeded draws, from the engine's random source.

/// No draw at 0 or 1 and beyond.
bool RandomBool(float chanceOfTrue);
float RandomScalar(float variance);
template <class T>
T RandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
}

// Element or default: never fail, answer the type's zero value instead.

template <class C>
auto GetElementOrDefault(const C& list, int32_t index) -> typename C::value_type {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return typename C::value_type{};
    return list[static_cast<size_t>(index)];
}
template <class C>
auto GetClampedElementOrDefault(const C& list, int32_t index) -> typename C::value_type {
    if (list.empty()) return typename C::value_type{};
    int32_t last = static_cast<int32_t>(list.size()) - 1;
    return list[static_cast<size_t>(index < 0 ? 0 : (index > last ? last : index))];
}
template <class C>
auto GetWrappedElementOrDefault(const C& list, int32_t index) -> typename C::value_type {
    if (list.empty()) return typename C::value_type{};
    return list[static_cast<size_t>(Mod(index, static_cast<int32_t>(list.size())))];
}
template <class C>
auto GetFirstElementOrDefault(const C& list) -> typename C::value_type {
    return list.empty() ? typename C::value_type{} : list.front();
}
template <class C>
auto GetLastElementOrDefault(const C& list) -> typename C::value_type {
    return list.empty() ? typename C::value_type{} : list.back();
}
inline bool IsNullOrEmpty(const std::string& s) { return s.empty(); }
inline bool IsNotNullOrEmpty(const std::string& s) { return !s.empty(); }

/// The first direct child of that exact name, or nullptr.
engine::SceneObject* FindDirectChild(const engine::SceneObject* parent, const std::string& name);
/// Deactivates the object, then returns it to its pool or destroys it.
void DestroyObject(engine::SceneObject* object, bool isSafeToChangeParents);

/// How `DestroyObject` reaches the level's object pools, which hand themselves in when their types are registered.
/// `release` switches the object off and answers true when its pool took it back, having destroyed any other;
/// `attachToPools` moves what the pools took back under their holders, at once or at the end of the frame. Without
/// pools every object is switched off and destroyed.
struct ObjectPools {
    bool (*release)(engine::SceneObject& object) = nullptr;
    void (*attachToPools)(bool now) = nullptr;
};
void SetObjectPools(const ObjectPools& pools);

}  // namespace Utils
