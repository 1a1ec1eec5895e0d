// The pictures the screens show: loaded at the size the layout gives them
// and kept in screen order, so a screen is restored with one plain copy.
#pragma once

#include <string>
#include <vector>

#include "gfx/pixels.h"

using String = std::string;

// Loads a picture that must be width x height into a new screen-order buffer,
// or into the given one.
std::vector<Pixel> LoadScreenPicture(const String& name, int width, int height);
void LoadScreenPicture(const String& name, Pixel* destination, int width, int height);
