// The key queue.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int keyQueueSize = 8192;

struct sKeyQueue {
    uint8_t keys[keyQueueSize] = {};
    int32_t count = 0;
    int32_t readIndex = 0;
};
extern sKeyQueue keyQueue;

// Appends a key code; a key that arrives while the queue is full is dropped.
void DemoPushKey(int key);
bool DemoKeyWaiting();
// The oldest waiting key code (0 to 255), or -1 when none waits.
int DemoGetKey();
