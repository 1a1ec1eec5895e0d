// The millisecond clock the game times its questions by.
#pragma once

#include <cstdint>

// Milliseconds of the platform's clock, wrapping after about 49.7 days.
uint32_t DemoTime();
