#include "engine/input/tilt_sensors.h"

#include <SDL2/SDL.h>

namespace kerbside {

void openTiltSensors(Runtime&, std::ostream& out) {
    // Phones, tablets and some laptops have one.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i))
            out << "kerbside: tilt steering reads " << SDL_SensorGetDeviceName(i) << '\n';
}

void closeTiltSensors(Runtime&) {
    if (SDL_WasInit(SDL_INIT_SENSOR)) SDL_QuitSubSystem(SDL_INIT_SENSOR);  // closes the accelerometers
}

}  // namespace kerbside
