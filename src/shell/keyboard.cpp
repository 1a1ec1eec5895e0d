#include "shell/keyboard.h"

sKeyQueue keyQueue;

void DemoPushKey(int key)
{
    if (keyQueue.count >= keyQueueSize) return;   // full: keep the oldest keys
    keyQueue.keys[(keyQueue.readIndex + keyQueue.count) % keyQueueSize] = static_cast<uint8_t>(key);
    ++keyQueue.count;
}

bool DemoKeyWaiting()
{
    return keyQueue.count > 0;
}

int DemoGetKey()
{
    if (keyQueue.count <= 0) return -1;
    int key = keyQueue.keys[keyQueue.readIndex];
    --keyQueue.count;
    keyQueue.readIndex = (keyQueue.readIndex + 1) % keyQueueSize;
    return key;
}
