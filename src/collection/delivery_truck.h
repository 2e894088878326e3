#pragma once

// Not built yet: the free-gift truck. Only what the main camera and the game controller ask of it so far, with
// neutral answers: it never drives in.
class DeliveryTruck {
public:
    /// 0 while the truck is away or zoomed out, up to 1 as the camera closes in on it.
    float zoomedInAmount() const { return 0.0f; }
    /// The truck is in and the camera not yet back out: links must wait.
    bool StopDeepLink() const { return false; }

    float shadowDistanceWhenZoomedIn = 0.0f;
};
