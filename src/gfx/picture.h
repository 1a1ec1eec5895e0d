// Picture loading: PNG, JPEG and 8-bit PCX files fetched through the file
// layer, turned into top-down 32-bit pixels (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "files/archive.h"
#include "gfx/pixels.h"

// Pictures larger than this many pixels are refused before anything is
// allocated for them (the game's largest is 640 x 480).
constexpr int64_t maxPicturePixels = 4096 * 4096;

enum class PictureType { Png, Jpg, Pcx, Unknown };
// The type named by the last three characters of the name, upper-cased.
PictureType DemoPictureType(const String& name);

// Loads a picture by the type its name gives: new[]'d top-down pixels that the
// caller delete[]s. A PCX is expanded through its palette.
Pixel* DemoLoadPicture(const String& name);
// The same, ending in a fatal error when the picture is not exactly
// requiredWidth x requiredHeight.
Pixel* DemoLoadPicture(const String& name, int requiredWidth, int requiredHeight);
// The same, reporting the picture's size.
Pixel* DemoLoadPictureAndSize(const String& name, int& width, int& height);

// Decodes a picture already in memory (read from the file's position) as
// DemoLoadPicture would after fetching it. requiredWidth and requiredHeight
// of 0 accept any size. The file stays open.
Pixel* DemoDecodePicture(const String& name, PictureType type, sMemFile* file, int& width, int& height,
                         int requiredWidth = 0, int requiredHeight = 0);

// With queryOnly set, stores the picture's size into width and height and
// ignores the destination; otherwise fills the destination, which holds the
// width x height pixels the size query gave, and leaves width and height
// alone (a picture of another size is an error). Errors are fatal.
void DemoLoadPng24to32(const char* fileName, Pixel* destination, bool queryOnly, int& width, int& height);
// The same for JPEG. Returns false when the library rejected the data: a size
// query then leaves width and height unwritten, a decode keeps the rows it
// converted.
bool load_jpg(const char* fileName, Pixel* destination, bool queryOnly, int& width, int& height);
// An 8-bit PCX: new[]'d width x height palette indices, top line first, then
// the 768-byte palette (red, green, blue per entry). The size goes to width
// and height when they are given.
uint8_t* DemoLoadPcx8(const String& name, int* width = nullptr, int* height = nullptr);

// The decoders over a file in memory, reading from its position; the name is
// for messages. Same contracts as the loaders above.
void DemoPngDecode(sMemFile* file, const char* name, Pixel* destination, bool queryOnly, int& width, int& height);
bool DemoJpegDecode(sMemFile* file, const char* name, Pixel* destination, bool queryOnly, int& width, int& height);
// Reads the size from a PCX header; false when the header is short or its
// maximum lies below its minimum.
bool DemoPcxSize(const sMemFile* file, int& width, int& height);
uint8_t* DemoPcxDecode(sMemFile* file, const char* name, int& width, int& height);
// Expands width x height palette indices followed by their palette into pixels.
void DemoExpandPcx(const uint8_t* indexed, Pixel* destination, int width, int height);
