#include "shell/demo_time.h"

#include "platform/platform.h"

uint32_t DemoTime()
{
    return PlatTicks();
}
