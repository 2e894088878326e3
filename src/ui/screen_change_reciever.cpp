/*
 * Links the registered receivers into a ring through their own pointers, with a static sentinel as
 * its head. Update compares the size with the last one seen and walks the ring on a change.
 */
#include "ui/screen_change_reciever.h"

#include "engine/render/graphics.h"

ScreenChangeReciever& ScreenChangeReciever::Sentinel() {
    static ScreenChangeReciever sentinel;
    // Linked to itself, an empty ring ends the walk at once and insertion needs no null checks.
    if (!sentinel.next) sentinel.next = sentinel.prev = &sentinel;
    return sentinel;
}

void ScreenChangeReciever::Register(ChangedCallback value) {
    if (!value || IsRegistered() || this == &Sentinel()) return;
    ScreenChangeReciever& head = Sentinel();
    callback = std::move(value);
    next = head.next;
    prev = &head;
    head.next->prev = this;
    head.next = this;
}

void ScreenChangeReciever::UnRegister() {
    if (!IsRegistered() || this == &Sentinel()) return;
    // Moves a running walk past the leaving receiver, whose links are about to be cleared.
    if (walkNext == this) walkNext = next;
    prev->next = next;
    next->prev = prev;
    next = prev = nullptr;
    callback = nullptr;
}

bool ScreenChangeReciever::Update() {
    engine::Vec2 size = engine::Graphics::ScreenSize();
    return Update(static_cast<int>(size.x), static_cast<int>(size.y));
}

bool ScreenChangeReciever::Update(int width, int height) {
    // The stored size starts at 0 by 0, so the first real size counts as a change.
    if (width == prevWidth && height == prevHeight) return false;
    prevWidth = width;
    prevHeight = height;
    ScreenChangeReciever& head = Sentinel();
    for (ScreenChangeReciever* r = head.next; r != &head; r = walkNext) {
        walkNext = r->next;
        // A copy: the callback may unregister its own receiver and so clear the stored one.
        ChangedCallback call = r->callback;
        if (call) call();
    }
    walkNext = nullptr;
    return true;
}
