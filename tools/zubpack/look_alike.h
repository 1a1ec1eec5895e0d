// Picture questions of a category that ask the same thing of pictures a
// player could not tell apart while their right answers differ: two flags
// that look alike asked as two countries. Pictures are compared as sketches
// of 4 x 4 pixel cells, so that a JPEG's noise or an edge a pixel away does
// not count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screen_layout.h"
#include "gfx/pixels.h"

using String = std::string;

constexpr int sketchCell = 4;
constexpr int sketchSide = questionPictureSize / sketchCell;

// A question picture's mean colour in each cell (red, green, blue) and
// where a cell steps to its right and lower neighbours.
struct sPictureSketch {
    std::array<std::array<uint8_t, 3>, sketchSide * sketchSide> cells;
    std::array<uint8_t, sketchSide * sketchSide> edges;   // bit 0: to the right, bit 1: below
};

// Colours closer than lookAlikeTolerance in every channel (0 to 255) pass
// for one colour in a question picture seen on its own: colours told apart
// only side by side, as Romania's and Chad's blues (27 apart) or Austria's
// and Latvia's reds (42). A step of more than lookAlikeEdgeStep between
// neighbouring cells is an edge, so that pictures of close colours still
// differ where their shapes do (grey ramps of 8 and of 16 steps, 17 apart).
constexpr int lookAlikeTolerance = 48;
constexpr int lookAlikeEdgeStep = 12;
// Pictures differing in fewer than this share of their cells look alike. A
// tricolour drawn again in colours up to 27 apart differs in none; of what
// the stock categories ask alike, two chords a key apart differ in 2.8%
// (the closest), a ringed star and its neighbour ringed in 3.5%, the
// closest flags (Indonesia and Singapore) in 4.7%.
constexpr double lookAlikeShare = 0.02;

// The sketch of a questionPictureSize square picture, top-down pixels.
sPictureSketch SketchPicture(const Pixel* pixels);

struct sPictureQuestion {
    int line = 0;                      // in question.txt
    int picture = 0;                   // the distinct picture it shows: equal bytes or pixels are one
    String pictureName;                // the archive entry it names
    const sPictureSketch* sketch = nullptr;
    String shown;                      // the question's text without its picture reference
    std::vector<String> answers;
    int right = 0;                     // index into answers
};

// Two questions of the two pictures, asked alike with different right
// answers.
struct sLookAlikePair {
    const sPictureQuestion* later = nullptr;     // by line
    const sPictureQuestion* earlier = nullptr;
};

// How many pairs of questions one warning names; the rest are counted.
constexpr size_t lookAlikeNamedPairs = 3;

// One pair of pictures (or one picture) with the questions asked alike of it.
struct sLookAlike {
    std::vector<sLookAlikePair> pairs;   // the first lookAlikeNamedPairs, by later then earlier line
    size_t pairCount = 0;                // all of them
    bool samePicture = false;
    double difference = 0;               // the share of the sketches' cells, 0 to 1, that differ
};

// The text two questions are compared in: case and spaces ignored, a line
// break ('/') read as a space, as the player reads the question.
String AskedText(const String& text);

// Two questions ask alike when their texts are the same or one offers the
// other's right answer (compared as AskedText): what a program can see of
// "the same question". For every pair of pictures differing in less than
// lookAlikeShare (one picture counts as a pair with itself, differing in
// nothing), the pairs of its questions that ask alike with different right
// answers, ordered by their first pair. Each pair of distinct pictures is
// compared once, however many questions show them. The pairs point into
// `questions`.
std::vector<sLookAlike> FindLookAlikes(const std::vector<sPictureQuestion>& questions);
