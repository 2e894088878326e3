#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class MeshRenderer;
}
namespace reelix {
class Recorder;
}
class CanvasRect;

/// Records a run (or a sticker) through the frame recorder on its own object: recording starts at the first step
/// or when the game forces it, stops a little after the fall, and the last seconds are saved as "tmp.gif" in the
/// player's data folder with a byte budget. The share prompt shows the playback and the save's progress, and a share
/// is reported to analytics once the file is there and the prompt is up.
class RecordGameplay final : public engine::Component {
public:
    static void Describe(engine::Type<RecordGameplay>& type);
    ~RecordGameplay() override;

    /// The gameplay recorder of the scene, or nullptr.
    static RecordGameplay* Instance() { return s_instance; }

    void Save();
    void Upload();
    void DontUpload() { m_uploadWhenReady = false; }
    void ResetRecorder() { m_hasStartedRecording = false; }
    bool CanRecord() const { return !m_isDisabled; }
    void SetCanRecord(bool value);
    void EnableRecorder();
    bool IsRecording() const;
    bool HasValidRecording() const;
    bool CanSave() const;
    bool CanUpload() const { return HasSaved() && !m_IsUploading; }
    bool IsSaving() const;
    bool HasSaved() const;
    float SaveProgress() const;
    bool HasAttemptedUpload() const { return m_hasAttemptedUpload; }
    bool isStickerCapture() const { return m_isStickerCapture; }
    /// The frame recorder this drives, on the same object; nullptr without one.
    reelix::Recorder* recorder() const { return m_Recorder; }
    /// The file the last save wrote; empty until one has.
    std::string LastFile() const;
    /// The text offered with a share, made by the last save.
    const std::string& TweetText() const { return m_TweetText; }
    /// The progress shown on the bar in the last frame.
    float ShownProgress() const { return m_shownProgress; }
    bool DidUpload() const { return didUpload; }
    bool SaveWhenRecordingHasStopped() const { return m_saveWhenRecordingHasStopped; }

    /// A name under "Gifs/" that grows smaller with each call, counting 100 ns ticks down to a day in 2050.
    static std::string GenerateFileName();
    void DeleteLastRecording() {}
    void SendStickerMessage() {}
    bool UploadiOS() { return false; }

    /// Whether the share prompt stands fully up, given by the end-of-run menu; none means it never does.
    static inline bool (*isUploadCanvasFullyUp)() = nullptr;

    /// The share text for a score: the best, high, okay or low line, the score in it, two spaces and the link.
    static std::string ShareText(int score, bool isNewBest, const std::string& downloadLink);

    // Authored.
    engine::Ref<engine::MeshRenderer> playbackImage;
    engine::Ref<CanvasRect> convertProgressBar;
    std::string gameWebAddress = "https://wendlejinks.example";

    /// Bytes a GIF may take: a sticker is sent in a message, a run is shared as a clip.
    static constexpr int kStickerBudget = 500000;
    static constexpr int kRunBudget = 3000000;

private:
    /// What the GIF worker reports, from its own thread; it outlives the component, so a late report is harmless.
    struct SaveStatus {
        mutable std::mutex lock;
        float progress = 0.0f;
        std::string lastFile;
        bool isSaving = false;
        bool hasSaved = false;
    };

    void OnCreate() override;
    void OnStart() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

    void PauseAndFlush();
    float UpdateProgressBar(float progress);

    static inline RecordGameplay* s_instance = nullptr;

    reelix::Recorder* m_Recorder = nullptr;
    std::shared_ptr<SaveStatus> m_status = std::make_shared<SaveStatus>();
    bool m_uploadWhenReady = false;
    bool m_IsUploading = false;
    bool m_hasAttemptedUpload = false;
    bool didUpload = false;
    std::string m_TweetText;
    bool m_isDisabled = false;
    bool m_saveWhenRecordingHasStopped = false;
    bool m_hasStartedRecording = false;
    bool m_isStickerCapture = false;
    bool m_disableWhenPreProcessed = false;
    float m_shownProgress = 0.0f;
};
