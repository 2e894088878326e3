#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/text/translations.h"

// The keys that code names directly, in one list: each becomes a field of `Strings` below.
// clang-format off
#define WENDLE_STRINGS(X) \
    X(WinAPrize) \
    X(TutorialText) \
    X(TutorialTextHold) \
    X(TutorialTextHoldNotTooMuch) \
    X(TutorialTextCrack) \
    X(Credits) \
    X(PrivacyPolicy) \
    X(Buy) \
    X(Faster) \
    X(CoinsToGo) \
    X(NewBest) \
    X(BestScore) \
    X(BestScoreTimed) \
    X(EarnCoins) \
    X(OtherPlayerTopScoreFormat) \
    X(CoinsEarnedFromAd) \
    X(SpecialDelivery) \
    X(SpecialDeliveryReadyIn) \
    X(YouGotNCoins) \
    X(CharacterAmountUnlockedFormating) \
    X(NewPieceUnlocked) \
    X(GotSamePiece) \
    X(DeliveryReadyNotification) \
    X(Checkpoint) \
    X(ComboPointsFormat) \
    X(NumberOfCoinsEarned) \
    X(Start) \
    X(Combo) \
    X(Settings) \
    X(NearbyScoreIsOn) \
    X(NearbyScoreGot) \
    X(TweetTextLowScore) \
    X(TweetTextHighScore) \
    X(TweetTextOkayScore) \
    X(TweetTextBestScore) \
    X(RarityUncommon) \
    X(RarityRare) \
    X(DisableShadows) \
    X(CheckpointChallengeCheckpointText) \
    X(RaceModeFinish) \
    X(RaceModeBeaten) \
    X(ChallengePrepareTitle) \
    X(ChallengePrepareVersus) \
    X(DefaultLocalPlayerName) \
    X(DefaultOpponentPlayerName) \
    X(QuickMatchButtonText) \
    X(Language) \
    X(LocaleLanguageName) \
    X(Ok) \
    X(Cancel) \
    X(ShareGif) \
    X(FailedToUploadGIF) \
    X(GenericCheckConnectionMessage) \
    X(AppStoreDescription) \
    X(AppStoreName) \
    X(AppStoreKeywords) \
    X(GooglePlayDescription) \
    X(GooglePlayLocaleIds) \
    X(GooglePlayShortDescription) \
    X(GooglePlayYoutubeVideo) \
    X(ChallengeCheckpointReplacement) \
    X(ChallengeCheckpointReplacementSetScore) \
    X(Present_Time) \
    X(Next_Gift) \
    X(TermsOfService) \
    X(ActivityStartStr_Reward) \
    X(ActivityStartStr_Step) \
    X(ActivityStartStr_Time) \
    X(ActivityProcessStr_Step) \
    X(ActivityProcessStr_Time) \
    X(ActivityReviveTitle_Step) \
    X(ActivityReviveTitle_Time) \
    X(ActivityReviveContent_Step) \
    X(ActivityReviveContent_Time) \
    X(ReviveTitle) \
    X(ActivityReviveTitle_Dead) \
    X(ActivityPlayCount) \
    X(ActivityAdForPlayCount) \
    X(LeftDays) \
    X(StartGame)
// clang-format on

/// The translation keys that code names directly. Each is created, with "Untranslated" texts, the first time it is
/// read if the table lacks it.
struct Strings {
#define WENDLE_STRING_FIELD(name) static inline TranslationReference name{#name, true};
    WENDLE_STRINGS(WENDLE_STRING_FIELD)
#undef WENDLE_STRING_FIELD

    /// Every key field, in declaration order.
    static std::span<TranslationReference* const> All();
    /// " - ", "???" and then every key, for tools that offer a key to choose.
    static const std::vector<std::string>& choosableTranslationKeys();
};
