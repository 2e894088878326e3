/*
 * Drives one capture at a time from the per-frame pass: it starts the recorder, pauses it when the
 * game says so, begins a requested save, and reports the share once the file exists and the prompt
 * is up. The recorder's save callbacks write into a status guarded by a mutex, and the frame pass
 * and the public queries read it from there. A save needs a paused recorder, so an upload asked
 * for while recording only leaves flags, which the frame pass acts on after the pause.
 */
#include "ui/record_gameplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "foundation/inventory.h"
#include "game/game.h"
#include "gameplay/score.h"
#include "presentation/capture/recorder.h"
#include "ui/screen_fit.h"
#include "ui/text/strings.h"

void RecordGameplay::Describe(engine::Type<RecordGameplay>& type) {
    type.Field("playbackImage", &RecordGameplay::playbackImage)
        .Field("convertProgressBar", &RecordGameplay::convertProgressBar)
        .Field("gameWebAddress", &RecordGameplay::gameWebAddress)
        .Method("Upload", &RecordGameplay::Upload)
        .Method("DontUpload", &RecordGameplay::DontUpload);
}

RecordGameplay::~RecordGameplay() {
    if (s_instance == this) s_instance = nullptr;
}

void RecordGameplay::OnCreate() {
    // The first component created keeps the slot; a second one does not replace it, and a
    // component clears the slot only if it holds it.
    if (!s_instance) s_instance = this;
    m_Recorder = Owner().GetComponent<reelix::Recorder>();
    if (!m_Recorder) return;
    // The worker reports on its own thread, and may finish after this component is gone: it holds the status, not
    // the component.
    std::shared_ptr<SaveStatus> status = m_status;
    m_Recorder->OnFileSaveProgress = [status](int, float p) {
        std::lock_guard guard(status->lock);
        // Progress that comes in after the save has ended is dropped, so it cannot pull the value
        // back from the 1 set on completion.
        if (status->isSaving) status->progress = p;
    };
    m_Recorder->OnFileSaved = [status](int, const std::string& path) {
        std::lock_guard guard(status->lock);
        // A result is taken only while a save is marked as running; starting a new recording
        // clears that mark.
        if (!status->isSaving) return;
        status->lastFile = path;
        status->isSaving = false;
        status->hasSaved = true;
        status->progress = 1.0f;
    };
}

void RecordGameplay::OnStart() {
    if (m_isDisabled) PauseAndFlush();
}

void RecordGameplay::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    if (!m_Recorder) return;
    // This callback captures the component itself, so it must not stay on the recorder once the
    // component is gone.
    if (m_disableWhenPreProcessed) m_Recorder->OnPreProcessingDone = nullptr;
    m_Recorder->OnFileSaveProgress = nullptr;
    m_Recorder->OnFileSaved = nullptr;
    m_Recorder = nullptr;
}

void RecordGameplay::PauseAndFlush() {
    if (!m_Recorder) return;
    m_Recorder->Pause();
    m_Recorder->FlushMemory();
}

void RecordGameplay::SetCanRecord(bool value) {
    // The stored flag is the opposite of the argument, so equality with its negation means nothing
    // changes.
    if (value == !m_isDisabled) return;
    m_isDisabled = !value;
    if (!m_Recorder) return;
    if (value) {
        EnableRecorder();
        return;
    }
    if (m_Recorder->State != reelix::RecorderState::PreProcessing) {
        PauseAndFlush();
        return;
    }
    // The ring is still being read for a save: let it finish first.
    m_disableWhenPreProcessed = true;
    m_Recorder->OnPreProcessingDone = [this] {
        m_disableWhenPreProcessed = false;
        m_Recorder->OnPreProcessingDone = nullptr;
        PauseAndFlush();
    };
}

void RecordGameplay::EnableRecorder() {
    if (m_Recorder) m_Recorder->ReInitIfNeeded();
}

bool RecordGameplay::IsRecording() const { return m_Recorder && m_Recorder->State == reelix::RecorderState::Recording; }
bool RecordGameplay::HasValidRecording() const { return m_Recorder && m_Recorder->HasValidRecording(); }
bool RecordGameplay::CanSave() const {
    return !IsSaving() && m_Recorder && m_Recorder->State == reelix::RecorderState::Paused;
}
bool RecordGameplay::IsSaving() const {
    std::lock_guard guard(m_status->lock);
    return m_status->isSaving;
}
bool RecordGameplay::HasSaved() const {
    std::lock_guard guard(m_status->lock);
    return m_status->hasSaved;
}
float RecordGameplay::SaveProgress() const {
    std::lock_guard guard(m_status->lock);
    return m_status->progress;
}
std::string RecordGameplay::LastFile() const {
    std::lock_guard guard(m_status->lock);
    return m_status->lastFile;
}

std::string RecordGameplay::GenerateFileName() {
    using namespace std::chrono;
    // 1 January 2050, 01:01:01.001 UTC.
    const sys_time<milliseconds> end =
        sys_days{year{2050} / January / 1} + hours{1} + minutes{1} + seconds{1} + milliseconds{1};
    // A name made one second later carries a number smaller by 10,000,000.
    const auto ticks = duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(end - system_clock::now()).count();
    return "Gifs/" + std::to_string(ticks) + ".gif";
}

std::string RecordGameplay::ShareText(int score, bool isNewBest, const std::string& downloadLink) {
    // Tested from the top: a new best wins whatever the score, then 51 and up is high, 16 to 50
    // okay, and 15 or less low.
    TranslationReference& line = isNewBest    ? Strings::TweetTextBestScore
                                 : score > 50 ? Strings::TweetTextHighScore
                                 : score > 15 ? Strings::TweetTextOkayScore
                                              : Strings::TweetTextLowScore;
    const FormatArg args[] = {static_cast<int64_t>(score)};
    return line.Formated(args) + "  " + downloadLink;
}

void RecordGameplay::Save() {
    if (!m_Recorder) return;
    if (m_Recorder->State == reelix::RecorderState::Recording) m_Recorder->Pause();
    // One save per recording: once a file has been saved, further calls do nothing until a new
    // recording resets the status.
    if (HasSaved() || IsSaving() || m_Recorder->State != reelix::RecorderState::Paused) return;
    const gameplay::Score* score = gameplay::Score::Instance();
    m_TweetText = ShareText(gameplay::Score::effectiveScore(), score && score->IsNewBest(), gameWebAddress + "/dl/");
    // Marked as saving before the recorder is asked: a short ring is read back within the call, and its worker may
    // report before the call returns.
    {
        std::lock_guard guard(m_status->lock);
        m_status->progress = 0.0f;
        m_status->isSaving = true;
    }
    // The call's own result is not used; a save counts as begun if the recorder is now
    // pre-processing or has more saves in progress than before.
    const int savesBefore = m_Recorder->SavesInProgress();
    m_Recorder->Save("tmp", "", reelix::ExportType::Gif, m_isStickerCapture ? kStickerBudget : kRunBudget);
    const bool began =
        m_Recorder->State == reelix::RecorderState::PreProcessing || m_Recorder->SavesInProgress() > savesBefore;
    std::lock_guard guard(m_status->lock);
    // A save that has already finished may show neither sign, so hasSaved is checked too. Clearing
    // the mark after a refusal lets a later call try again.
    if (!began && !m_status->hasSaved) m_status->isSaving = false;  // Refused: nothing to save.
}

void RecordGameplay::Upload() {
    // While recording, the save is left to the frame pass, which runs it after the pause.
    // Otherwise it is tried at once; if the file already exists, Save returns early and that file
    // serves for the share.
    if (IsRecording()) {
        m_saveWhenRecordingHasStopped = true;
    } else {
        Save();
        if (m_IsUploading) return;
    }
    m_uploadWhenReady = true;
}

// The bar's left anchor doubles as the stored shown value, so each call eases on from where the
// last one stopped. Without a bar the answer is 0, and the share report, which waits for 1, does
// not go out.
float RecordGameplay::UpdateProgressBar(float progress) {
    CanvasRect* bar = convertProgressBar.Get();
    if (!bar) return 0.0f;
    const float x = bar->anchorMin.x;
    // Progress below the shown value, as when a new save starts from 0, is taken at once without
    // easing.
    float shown = progress;
    if (progress >= x) {
        // Closes 15% of the gap every sixtieth of a second, whatever the frame rate.
        const float keep = std::clamp(std::pow(0.85f, 60.0f * Game::unscaledDeltaTime()), 0.0f, 1.0f);
        // With a frame of one sixtieth of a second, a bar at 0 and progress 1, keep is 0.85 and
        // the bar moves to 0.15.
        shown = progress + (x - progress) * keep;
        // Easing alone only creeps towards 1, so the last bit is snapped; the share report needs
        // the full value.
        if (shown > 0.995f) shown = 1.0f;
    }
    bar->anchorMin = {shown, bar->anchorMin.y};
    return shown;
}

void RecordGameplay::OnAfterFrame() {
    Game* game = Game::Instance();
    if (!m_Recorder || !game) return;
    const bool forced = game->forceRecord();
    // A forced recording may follow an earlier one: a paused recorder is armed again so that the
    // start below can run.
    if (m_Recorder->State == reelix::RecorderState::Paused && forced) m_hasStartedRecording = false;

    // A normal run waits for the first step and for recording to be allowed; a forced one skips
    // both. Neither starts during pre-processing, while the recorder still reads its frames for a
    // save.
    if (!m_hasStartedRecording && ((game->HasPlayerStartedStepping() && !m_isDisabled) || forced) &&
        m_Recorder->State != reelix::RecorderState::PreProcessing) {
        m_hasAttemptedUpload = didUpload = false;
        m_uploadWhenReady = m_saveWhenRecordingHasStopped = false;
        {
            std::lock_guard guard(m_status->lock);
            // The old result must go before recording begins, or HasSaved would block the next
            // save and a new upload request would be met by the previous file.
            m_status->isSaving = m_status->hasSaved = false;
            m_status->lastFile.clear();
            m_status->progress = 0.0f;
        }
        m_hasStartedRecording = true;
        m_Recorder->Record();
        m_isStickerCapture = game->IsInStickerEditor();
    }
    // A forced capture is saved as soon as it stops, without anyone calling Upload.
    if (forced) m_saveWhenRecordingHasStopped = true;

    m_shownProgress = UpdateProgressBar(SaveProgress());

    if (engine::MeshRenderer* image = playbackImage.Get(); image && image->Owner().ActiveInHierarchy()) {
        // Half brightness up to 0.9 of the progress, then rising to full: 0.95 gives 0.75 and 1
        // gives 1.
        const float g = 0.5f + 0.5f * std::clamp((m_shownProgress - 0.9f) / 0.1f, 0.0f, 1.0f);
        image->PropertyBlock().SetTexture("_MainTex", m_Recorder->playbackTexture());
        image->PropertyBlock().SetColor("_Color", engine::Color{g, g, g, 1.0f});
    }

    if (IsRecording() && game->ShouldStopRecording()) {
        m_Recorder->Pause();
        if (m_saveWhenRecordingHasStopped) {
            m_saveWhenRecordingHasStopped = false;
            Save();
        }
    }

    // Needs the request, the finished file, the raised prompt and a full bar together. The request
    // is cleared on the way in, so each one is reported once.
    if (m_uploadWhenReady && HasSaved() && !m_IsUploading && isUploadCanvasFullyUp && isUploadCanvasFullyUp() &&
        m_shownProgress >= 1.0f) {
        m_uploadWhenReady = false;
        m_hasAttemptedUpload = true;
        InventoryItem* distance = Inventory::DistanceReached();
        Game::SendEngineAnalytics("gifShare", {{"points", std::to_string(gameplay::Score::effectiveScore())},
                                               {"distance", std::to_string(distance ? int32_t(*distance) : 0)}});
        didUpload = true;
    }
}
