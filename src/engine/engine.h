#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/scene.h"

namespace engine {

class PhysicsWorld;
class Renderer;
class AudioSystem;
class Input;
class NativeBridge;
class Http;
class Window;
class KeyValueStore;

/// What the outside world gives a frame: how much time passed and whether anything is to be drawn.
struct FrameRequest {
    float deltaSeconds = 1.0f / 60.0f;  ///< Unscaled seconds since the last frame.
    bool draw = true;                   ///< False runs every hook but leaves out the GL calls.
};

/// What the last frame cost, for measuring. The engine times physics; the renderer adds what it would send to GL.
struct FrameStats {
    double physicsMs = 0.0;  ///< Wall milliseconds spent in physics steps, hooks and contacts included.
    int physicsSteps = 0;
    double bulletMs = 0.0;  ///< Of `physicsMs`, the wall milliseconds inside Bullet's own sub-steps.
    double audioMs = 0.0;   ///< Wall milliseconds spent handing sound to the device or the mixer.
    int draws = 0;          ///< Draw calls, every camera and the shadow pass, whether or not GL is called.
    int triangles = 0;      ///< Triangles in those draws.
};

/// The engine's services and the order of one frame. One per process.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();
    /// True on the thread that made the engine, which runs every frame and hook.
    static bool IsMainThread();

    Scene& CurrentScene() { return *scene; }
    /// Replaces the current scene at the end of this frame with what `build` makes of a fresh one. Objects kept
    /// across loads move to the new scene first; the rest go without their destruction hooks.
    void LoadScene(std::function<void(Scene&)> build);
    /// Asks the program to end after this frame, as having failed: for what the game cannot run without, such as
    /// its scene. The loops of the game and of its tools stop on it with a failing status.
    void EndAsFailed() { endedAsFailed = true; }
    bool HasEndedAsFailed() const { return endedAsFailed; }

    PhysicsWorld& Physics() { return *physics; }
    AudioSystem& Audio() { return *audio; }
    Input& GetInput() { return *input; }
    NativeBridge& Bridge() { return *bridge; }
    /// Web requests; their answers arrive early in a later frame.
    Http& Web() { return *web; }
    /// The saved values. Until `OpenStore` it lives in memory only.
    KeyValueStore& Store() { return *store; }
    /// Keeps saves in `file` from now on; a file that cannot be used leaves the store in memory, with a warning.
    void OpenStore(const std::filesystem::path& file);
    /// Runs the cameras every frame. Until a window or off-screen surface gives it a GL context it culls, sorts and
    /// calls camera hooks but never draws.
    Renderer& GetRenderer() { return *renderer; }
    /// A renderer with a GL context behind it, so that frames asked to draw do.
    void SetRenderer(std::unique_ptr<Renderer> r);
    bool CanDraw() const { return canDraw; }

    /// Where the player's files go (saves, screenshots); empty until the platform says.
    const std::filesystem::path& DataFolder() const { return dataFolder; }
    void SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }
    /// Frames a second the game asks for; 0 leaves the pace to the screen. The desktop loop keeps below it.
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 0; }

    /// Input, web answers and native messages, starts, physics steps, interpolation, frame hooks, routines, after-frame
    /// hooks, cameras, destruction.
    void RunFrame(const FrameRequest& request);
    /// The frame being run, or the last one once it is done. Cleared as a frame begins.
    FrameStats& Stats() { return stats; }

private:
    void AdvanceClocks(float deltaSeconds);
    void RunPhysicsSteps();
    void SwapSceneIfRequested();

    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Input> input;
    std::unique_ptr<NativeBridge> bridge;
    std::unique_ptr<Http> web;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Renderer> renderer;
    bool canDraw = false;
    std::filesystem::path dataFolder;
    int targetFrameRate = 0;
    std::function<void(Scene&)> pendingScene;
    bool endedAsFailed = false;
    float physicsAccumulator = 0.0f;  ///< Scaled seconds not yet simulated.
    FrameStats stats;
};

}  // namespace engine
