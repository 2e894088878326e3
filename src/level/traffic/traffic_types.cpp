/*
 * Registers the traffic components by name with the engine's type registry, after giving the two
 * enums of `CarController` the names and numbers that stand for their values.
 */
#include "level/traffic/traffic_types.h"

#include "engine/scene/type.h"
#include "level/traffic/car.h"
#include "level/traffic/car_controller.h"

void RegisterTrafficTypes() {
    engine::SetEnumNames<CarController::CarDriveType>(
        {{"FrontWheelDrive", 0}, {"RearWheelDrive", 1}, {"FourWheelDrive", 2}});
    engine::SetEnumNames<CarController::SpeedType>({{"MPH", 0}, {"KPH", 1}});
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<CarController>("CarController");
    r.Register<WheelEffects>("WheelEffects");
    r.Register<CarEngineSound>("CarEngineSound");
    r.Register<Car>("Car");
}
