/*
 * Adds up scaled frame time and, at the limit, zeroes the count before giving the object up
 * through Utils.
 */
#include "foundation/destroy_after_time.h"

#include "engine/scene/time.h"
#include "foundation/utils.h"

void DestroyAfterTime::Describe(engine::Type<DestroyAfterTime>& type) {
    type.Field("afterTime", &DestroyAfterTime::afterTime);
}

void DestroyAfterTime::OnFrame() {
    time += engine::Time::deltaTime;
    if (time < afterTime) return;
    time = 0.0f;
    Utils::DestroyObject(&Owner(), true);
}
