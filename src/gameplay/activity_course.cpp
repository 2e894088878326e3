/*
 * Looks up the controller's course and falls back on one shared empty course, so callers need no
 * null check.
 */
#include "gameplay/activity_course.h"

#include "game/game.h"

namespace gameplay {

ActivityCourse& ActivityCourse::Current() {
    static ActivityCourse none;
    Game* game = Game::Instance();
    ActivityCourse* course = game ? game->activityCourse() : nullptr;
    return course ? *course : none;
}

}  // namespace gameplay
