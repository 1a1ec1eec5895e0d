#include "shell/resources.h"

std::span<const sDemoIcon> demoIcons;

const sDemoIcon* DemoFindIcon(int id)
{
    for (const sDemoIcon& icon : demoIcons)
        if (icon.id == id) return &icon;
    return nullptr;
}
