#pragma once

// Not built yet: the sticker editor. Only its way in, which a "makesticker" link asks for. Until the editor is
// built the way in stays shut, so that a link never leaves the player in front of an empty screen.
class StickerEditorMenu {
public:
    /// Whether the editor can be opened on the player's figure.
    static bool CanOpen() { return false; }
};
