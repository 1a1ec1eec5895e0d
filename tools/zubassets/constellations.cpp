// Constellations drawn from their stars' positions: a tangent-plane view
// centred on the figure, north up and east to the left as the sky is seen,
// every star sized by its brightness and tinted by its colour, the stick
// figure in faint lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/screen_layout.h"
#include "image_io.h"
#include "procedural.h"
#include "question_pictures.h"
#include "raster.h"

namespace {

struct Star {
    const char* name;  // the name a picture key uses to ring it
    float raHours;     // right ascension, J2000
    float decDegrees;  // declination, J2000
    float magnitude;   // apparent visual magnitude
    float colourIndex; // B-V
};

struct Figure {
    const char* key;
    std::vector<Star> stars;
    std::vector<std::pair<int, int>> lines;  // indices into stars
};

// The main stars of each figure: positions (J2000, rounded to about a tenth
// of a degree), visual magnitudes and B-V colour indices after the Yale
// Bright Star Catalogue (5th revised edition) and the Hipparcos catalogue.
// Variable stars carry their usual magnitude; a double the eye sees as one
// star (Albireo) carries its brighter star's colour. The stick figures
// follow the common modern charts.
const std::vector<Figure>& Figures() {
    static const std::vector<Figure> list = {
        {"orion",
         {{"betelgeuse", 5.919f, 7.41f, 0.50f, +1.85f}, {"rigel", 5.242f, -8.20f, 0.13f, -0.03f},
          {"bellatrix", 5.418f, 6.35f, 1.64f, -0.22f}, {"saiph", 5.796f, -9.67f, 2.06f, -0.18f},
          {"alnitak", 5.679f, -1.94f, 1.77f, -0.21f}, {"alnilam", 5.604f, -1.20f, 1.69f, -0.18f},
          {"mintaka", 5.533f, -0.30f, 2.23f, -0.22f}, {"meissa", 5.585f, 9.93f, 3.39f, -0.16f}},
         {{7, 0}, {7, 2}, {0, 4}, {2, 6}, {4, 5}, {5, 6}, {4, 3}, {6, 1}}},
        {"ursamajor",
         {{"dubhe", 11.062f, 61.75f, 1.79f, +1.07f}, {"merak", 11.031f, 56.38f, 2.37f, -0.02f},
          {"phecda", 11.897f, 53.69f, 2.44f, +0.00f}, {"megrez", 12.257f, 57.03f, 3.31f, +0.08f},
          {"alioth", 12.900f, 55.96f, 1.77f, -0.02f}, {"mizar", 13.399f, 54.93f, 2.23f, +0.06f},
          {"alkaid", 13.792f, 49.31f, 1.86f, -0.19f}, {"muscida", 8.504f, 60.72f, 3.35f, +0.85f},
          {"talitha", 8.987f, 48.04f, 3.14f, +0.19f}, {"taniaaustralis", 10.372f, 41.50f, 3.06f, +1.59f},
          {"alulaborealis", 11.308f, 33.09f, 3.49f, +1.40f}, {"chi", 11.767f, 47.78f, 3.71f, +1.18f},
          {"psi", 11.161f, 44.50f, 3.01f, +1.14f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {5, 6}, {0, 7}, {1, 8}, {2, 11}, {11, 12}, {12, 9},
          {11, 10}}},
        {"ursaminor",
         {{"polaris", 2.530f, 89.26f, 1.98f, +0.60f}, {"yildun", 17.537f, 86.59f, 4.36f, +0.02f},
          {"epsilon", 16.766f, 82.04f, 4.21f, +0.89f}, {"zeta", 15.734f, 77.79f, 4.29f, +0.04f},
          {"eta", 16.292f, 75.76f, 4.95f, +0.37f}, {"kochab", 14.845f, 74.16f, 2.08f, +1.47f},
          {"pherkad", 15.345f, 71.83f, 3.05f, +0.05f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 4}, {4, 3}}},
        {"cassiopeia",
         {{"caph", 0.153f, 59.15f, 2.27f, +0.34f}, {"schedar", 0.675f, 56.54f, 2.24f, +1.17f},
          {"gamma", 0.945f, 60.72f, 2.15f, -0.15f}, {"ruchbah", 1.430f, 60.24f, 2.66f, +0.13f},
          {"segin", 1.907f, 63.67f, 3.37f, -0.15f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {"cygnus",
         {{"deneb", 20.690f, 45.28f, 1.25f, +0.09f}, {"sadr", 20.370f, 40.26f, 2.23f, +0.67f},
          {"albireo", 19.512f, 27.96f, 3.05f, +1.13f}, {"gienah", 20.770f, 33.97f, 2.48f, +1.03f},
          {"delta", 19.750f, 45.13f, 2.87f, -0.03f}, {"eta", 19.938f, 35.08f, 3.89f, +1.02f},
          {"zeta", 21.216f, 30.23f, 3.21f, +0.99f}, {"iota", 19.495f, 51.73f, 3.76f, +0.14f},
          {"kappa", 19.285f, 53.37f, 3.80f, +0.96f}},
         {{0, 1}, {1, 5}, {5, 2}, {4, 1}, {1, 3}, {3, 6}, {4, 7}, {7, 8}}},
        {"lyra",
         {{"vega", 18.616f, 38.78f, 0.03f, +0.00f}, {"epsilon", 18.739f, 39.67f, 4.67f, +0.16f},
          {"zeta", 18.746f, 37.61f, 4.36f, +0.19f}, {"sheliak", 18.835f, 33.36f, 3.52f, +0.00f},
          {"sulafat", 18.982f, 32.69f, 3.25f, -0.05f}, {"delta", 18.908f, 36.90f, 4.30f, +1.68f}},
         {{0, 1}, {0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}}},
        {"aquila",
         {{"altair", 19.846f, 8.87f, 0.77f, +0.22f}, {"tarazed", 19.771f, 10.61f, 2.72f, +1.52f},
          {"alshain", 19.922f, 6.41f, 3.71f, +0.86f}, {"zeta", 19.090f, 13.86f, 2.99f, +0.01f},
          {"delta", 19.425f, 3.11f, 3.36f, +0.32f}, {"theta", 20.188f, -0.82f, 3.23f, -0.07f},
          {"lambda", 19.104f, -4.88f, 3.43f, -0.09f}, {"eta", 19.874f, 1.01f, 3.87f, +0.89f}},
         {{1, 0}, {0, 2}, {0, 7}, {7, 5}, {0, 4}, {4, 6}, {4, 3}}},
        {"scorpius",
         {{"antares", 16.490f, -26.43f, 1.06f, +1.83f}, {"acrab", 16.091f, -19.81f, 2.62f, -0.07f},
          {"dschubba", 16.006f, -22.62f, 2.29f, -0.12f}, {"pi", 15.981f, -26.11f, 2.89f, -0.19f},
          {"sigma", 16.353f, -25.59f, 2.90f, +0.13f}, {"tau", 16.598f, -28.22f, 2.82f, -0.25f},
          {"epsilon", 16.836f, -34.29f, 2.29f, +1.15f}, {"mu", 16.864f, -38.05f, 3.00f, -0.20f},
          {"zeta", 16.910f, -42.36f, 3.62f, +1.37f}, {"eta", 17.203f, -43.24f, 3.33f, +0.41f},
          {"sargas", 17.622f, -43.00f, 1.86f, +0.40f}, {"iota", 17.793f, -40.13f, 3.03f, +0.51f},
          {"kappa", 17.708f, -39.03f, 2.39f, -0.22f}, {"shaula", 17.560f, -37.10f, 1.62f, -0.22f},
          {"lesath", 17.513f, -37.30f, 2.70f, -0.22f}},
         {{1, 2}, {2, 3}, {2, 4}, {4, 0}, {0, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12},
          {12, 13}, {13, 14}}},
        {"leo",
         {{"regulus", 10.140f, 11.97f, 1.35f, -0.11f}, {"eta", 10.122f, 16.76f, 3.49f, -0.03f},
          {"algieba", 10.333f, 19.84f, 2.08f, +1.13f}, {"adhafera", 10.278f, 23.42f, 3.44f, +0.31f},
          {"mu", 9.879f, 26.01f, 3.88f, +1.22f}, {"epsilon", 9.764f, 23.77f, 2.98f, +0.80f},
          {"zosma", 11.235f, 20.52f, 2.56f, +0.12f}, {"chertan", 11.237f, 15.43f, 3.33f, -0.01f},
          {"denebola", 11.818f, 14.57f, 2.14f, +0.09f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {2, 6}, {6, 8}, {8, 7}, {7, 0}, {6, 7}}},
        {"gemini",
         {{"castor", 7.577f, 31.89f, 1.58f, +0.03f}, {"pollux", 7.755f, 28.03f, 1.14f, +1.00f},
          {"alhena", 6.629f, 16.40f, 1.93f, +0.00f}, {"mebsuta", 6.732f, 25.13f, 3.06f, +1.40f},
          {"tejat", 6.383f, 22.51f, 2.88f, +1.64f}, {"propus", 6.248f, 22.51f, 3.28f, +1.60f},
          {"wasat", 7.335f, 21.98f, 3.53f, +0.34f}, {"mekbuda", 7.068f, 20.57f, 3.90f, +0.79f},
          {"kappa", 7.741f, 24.40f, 3.57f, +0.93f}, {"tau", 7.186f, 30.25f, 4.41f, +1.26f},
          {"xi", 6.755f, 12.90f, 3.35f, +0.43f}},
         {{0, 9}, {9, 3}, {3, 4}, {4, 5}, {0, 1}, {1, 8}, {1, 6}, {6, 7}, {7, 2}, {6, 10}}},
        {"taurus",
         {{"aldebaran", 4.599f, 16.51f, 0.85f, +1.54f}, {"elnath", 5.438f, 28.61f, 1.65f, -0.13f},
          {"zeta", 5.627f, 21.14f, 3.00f, -0.19f}, {"theta", 4.478f, 15.87f, 3.40f, +0.18f},
          {"gamma", 4.330f, 15.63f, 3.65f, +0.99f}, {"delta", 4.382f, 17.54f, 3.76f, +0.98f},
          {"ain", 4.477f, 19.18f, 3.53f, +1.01f}, {"alcyone", 3.791f, 24.11f, 2.87f, -0.09f},
          {"lambda", 4.011f, 12.49f, 3.41f, -0.12f}},
         {{0, 2}, {0, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {4, 8}}},
        {"canismajor",
         {{"sirius", 6.752f, -16.72f, -1.46f, +0.00f}, {"mirzam", 6.378f, -17.96f, 1.98f, -0.23f},
          {"adhara", 6.977f, -28.97f, 1.50f, -0.21f}, {"wezen", 7.140f, -26.39f, 1.84f, +0.68f},
          {"aludra", 7.402f, -29.30f, 2.45f, -0.08f}, {"furud", 6.338f, -30.06f, 3.02f, -0.19f},
          {"omicron", 7.050f, -23.83f, 3.02f, -0.08f}, {"gamma", 7.063f, -15.63f, 4.12f, -0.12f},
          {"iota", 6.936f, -17.05f, 4.37f, -0.07f}},
         {{1, 0}, {0, 8}, {8, 7}, {0, 6}, {6, 3}, {3, 4}, {3, 2}, {2, 5}}},
        {"crux",
         {{"acrux", 12.443f, -63.10f, 0.77f, -0.24f}, {"mimosa", 12.795f, -59.69f, 1.25f, -0.23f},
          {"gacrux", 12.519f, -57.11f, 1.59f, +1.59f}, {"imai", 12.252f, -58.75f, 2.79f, -0.23f},
          {"epsilon", 12.356f, -60.40f, 3.59f, +1.42f}},
         {{0, 2}, {1, 3}}},
        {"bootes",
         {{"arcturus", 14.261f, 19.18f, -0.05f, +1.23f}, {"izar", 14.750f, 27.07f, 2.35f, +0.97f},
          {"muphrid", 13.911f, 18.40f, 2.68f, +0.58f}, {"seginus", 14.535f, 38.31f, 3.03f, +0.19f},
          {"delta", 15.258f, 33.31f, 3.47f, +0.95f}, {"nekkar", 15.032f, 40.39f, 3.50f, +0.96f},
          {"rho", 14.530f, 30.37f, 3.58f, +1.30f}, {"zeta", 14.686f, 13.73f, 3.78f, +0.05f}},
         {{0, 1}, {1, 4}, {4, 5}, {5, 3}, {3, 6}, {6, 0}, {0, 2}, {0, 7}}},
        {"coronaborealis",
         {{"alphecca", 15.578f, 26.71f, 2.23f, -0.02f}, {"nusakan", 15.464f, 29.11f, 3.68f, +0.28f},
          {"theta", 15.549f, 31.36f, 4.14f, -0.13f}, {"gamma", 15.713f, 26.30f, 3.84f, +0.00f},
          {"delta", 15.826f, 26.07f, 4.63f, +0.80f}, {"epsilon", 15.960f, 26.88f, 4.15f, +1.23f},
          {"iota", 16.024f, 29.85f, 4.98f, -0.05f}},
         {{2, 1}, {1, 0}, {0, 3}, {3, 4}, {4, 5}, {5, 6}}},
        {"pegasus",
         {{"markab", 23.079f, 15.21f, 2.48f, -0.04f}, {"scheat", 23.063f, 28.08f, 2.42f, +1.67f},
          {"algenib", 0.220f, 15.18f, 2.83f, -0.23f}, {"alpheratz", 0.140f, 29.09f, 2.06f, -0.11f},
          {"enif", 21.736f, 9.88f, 2.38f, +1.52f}, {"homam", 22.691f, 10.83f, 3.40f, -0.09f},
          {"biham", 22.170f, 6.20f, 3.53f, +0.08f}, {"matar", 22.717f, 30.22f, 2.94f, +0.86f},
          {"mu", 22.833f, 24.60f, 3.48f, +0.93f}, {"lambda", 22.775f, 23.57f, 3.95f, +1.07f}},
         {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {0, 5}, {5, 6}, {6, 4}, {1, 7}, {1, 8}, {8, 9}}},
        {"andromeda",
         {{"alpheratz", 0.140f, 29.09f, 2.06f, -0.11f}, {"delta", 0.655f, 30.86f, 3.27f, +1.28f},
          {"mirach", 1.162f, 35.62f, 2.05f, +1.58f}, {"almach", 2.065f, 42.33f, 2.10f, +1.37f},
          {"mu", 0.946f, 38.50f, 3.87f, +0.13f}, {"nu", 0.830f, 41.08f, 4.53f, -0.15f},
          {"pi", 0.614f, 33.72f, 4.36f, -0.14f}},
         {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {4, 5}, {1, 6}}},
        {"perseus",
         {{"mirfak", 3.405f, 49.86f, 1.79f, +0.48f}, {"algol", 3.136f, 40.96f, 2.12f, -0.05f},
          {"zeta", 3.902f, 31.88f, 2.85f, +0.12f}, {"epsilon", 3.964f, 40.01f, 2.89f, -0.18f},
          {"gamma", 3.080f, 53.51f, 2.91f, +0.70f}, {"delta", 3.715f, 47.79f, 3.01f, -0.13f},
          {"rho", 3.086f, 38.84f, 3.39f, +1.65f}, {"eta", 2.845f, 55.90f, 3.76f, +1.68f},
          {"xi", 3.983f, 35.79f, 4.04f, +0.01f}},
         {{7, 4}, {4, 0}, {0, 5}, {5, 3}, {3, 8}, {8, 2}, {0, 1}, {1, 6}}},
        {"auriga",
         {{"capella", 5.278f, 46.00f, 0.08f, +0.80f}, {"menkalinan", 5.992f, 44.95f, 1.90f, +0.08f},
          {"theta", 5.995f, 37.21f, 2.62f, -0.08f}, {"elnath", 5.438f, 28.61f, 1.65f, -0.13f},
          {"hassaleh", 4.950f, 33.17f, 2.69f, +1.53f}, {"almaaz", 5.033f, 43.82f, 2.99f, +0.54f},
          {"haedus", 5.109f, 41.23f, 3.17f, -0.18f}, {"saclateni", 5.041f, 41.08f, 3.75f, +1.22f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 5}, {5, 7}, {7, 6}}},
        {"sagittarius",
         {{"kausaustralis", 18.403f, -34.38f, 1.85f, -0.03f}, {"nunki", 18.921f, -26.30f, 2.05f, -0.22f},
          {"ascella", 19.044f, -29.88f, 2.60f, +0.08f}, {"kausmedia", 18.350f, -29.83f, 2.70f, +1.38f},
          {"kausborealis", 18.466f, -25.42f, 2.81f, +1.04f}, {"alnasl", 18.097f, -30.42f, 2.99f, +1.00f},
          {"phi", 18.761f, -26.99f, 3.17f, -0.11f}, {"tau", 19.116f, -27.67f, 3.32f, +1.19f}},
         {{5, 3}, {3, 0}, {0, 5}, {3, 4}, {4, 6}, {6, 3}, {6, 2}, {2, 0}, {6, 1}, {1, 7}, {7, 2}}},
        {"hercules",
         {{"pi", 17.251f, 36.81f, 3.16f, +1.44f}, {"eta", 16.715f, 38.92f, 3.48f, +0.92f},
          {"zeta", 16.688f, 31.60f, 2.81f, +0.65f}, {"epsilon", 17.005f, 30.93f, 3.92f, -0.01f},
          {"kornephoros", 16.504f, 21.49f, 2.77f, +0.94f}, {"rasalgethi", 17.244f, 14.39f, 3.10f, +1.16f},
          {"sarin", 17.250f, 24.84f, 3.14f, +0.08f}, {"mu", 17.774f, 27.72f, 3.42f, +0.75f},
          {"lambda", 17.512f, 26.11f, 4.41f, +1.44f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {3, 6}, {6, 8}, {8, 7}}},
        {"virgo",
         {{"spica", 13.420f, -11.16f, 0.98f, -0.23f}, {"porrima", 12.694f, -1.45f, 2.74f, +0.36f},
          {"vindemiatrix", 13.036f, 10.96f, 2.83f, +0.94f}, {"heze", 13.578f, -0.60f, 3.37f, +0.11f},
          {"minelauva", 12.927f, 3.40f, 3.38f, +1.58f}, {"zavijava", 11.845f, 1.76f, 3.61f, +0.55f},
          {"zaniah", 12.332f, -0.67f, 3.89f, +0.02f}, {"mu", 14.717f, -5.66f, 3.88f, +0.38f},
          {"syrma", 14.267f, -6.00f, 4.08f, +0.52f}},
         {{5, 6}, {6, 1}, {1, 4}, {4, 2}, {1, 0}, {4, 3}, {3, 8}, {8, 7}}},
        {"cepheus",
         {{"alderamin", 21.310f, 62.59f, 2.45f, +0.22f}, {"alfirk", 21.478f, 70.56f, 3.23f, -0.22f},
          {"errai", 23.655f, 77.63f, 3.21f, +1.03f}, {"iota", 22.828f, 66.20f, 3.52f, +1.05f},
          {"zeta", 22.181f, 58.20f, 3.35f, +1.57f}},
         {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 0}}},
        {"delphinus",
         {{"sualocin", 20.661f, 15.91f, 3.77f, -0.06f}, {"rotanev", 20.626f, 14.60f, 3.63f, +0.44f},
          {"gamma", 20.777f, 16.12f, 4.27f, +1.04f}, {"delta", 20.724f, 15.07f, 4.43f, +0.32f},
          {"aldulfin", 20.554f, 11.30f, 4.03f, -0.13f}},
         {{4, 1}, {1, 0}, {0, 2}, {2, 3}, {3, 1}}},
        {"sagitta",
         {{"gamma", 19.979f, 19.49f, 3.47f, +1.57f}, {"delta", 19.790f, 18.53f, 3.82f, +1.41f},
          {"sham", 19.668f, 18.01f, 4.37f, +0.78f}, {"beta", 19.684f, 17.48f, 4.37f, +1.05f}},
         {{0, 1}, {1, 2}, {1, 3}}},
        {"triangulum",
         {{"beta", 2.159f, 34.99f, 3.00f, +0.14f}, {"mothallah", 1.885f, 29.58f, 3.41f, +0.49f},
          {"gamma", 2.289f, 33.85f, 4.01f, +0.02f}},
         {{1, 0}, {0, 2}, {2, 1}}},
        {"aries",
         {{"hamal", 2.120f, 23.46f, 2.00f, +1.15f}, {"sheratan", 1.911f, 20.81f, 2.64f, +0.13f},
          {"mesarthim", 1.892f, 19.29f, 3.88f, -0.04f}, {"bharani", 2.833f, 27.26f, 3.61f, -0.10f}},
         {{3, 0}, {0, 1}, {1, 2}}},
        {"lepus",
         {{"arneb", 5.546f, -17.82f, 2.58f, +0.21f}, {"nihal", 5.471f, -20.76f, 2.84f, +0.82f},
          {"epsilon", 5.091f, -22.37f, 3.19f, +1.46f}, {"mu", 5.216f, -16.21f, 3.29f, -0.11f},
          {"zeta", 5.783f, -14.82f, 3.55f, +0.10f}, {"gamma", 5.741f, -22.45f, 3.60f, +0.47f},
          {"delta", 5.855f, -20.88f, 3.81f, +0.99f}, {"eta", 5.940f, -14.17f, 3.71f, +0.33f}},
         {{3, 0}, {0, 1}, {1, 2}, {0, 4}, {4, 7}, {1, 5}, {5, 6}, {6, 7}}},
        {"corvus",
         {{"gienah", 12.263f, -17.54f, 2.59f, -0.11f}, {"kraz", 12.573f, -23.40f, 2.65f, +0.89f},
          {"algorab", 12.498f, -16.52f, 2.95f, -0.05f}, {"minkar", 12.169f, -22.62f, 3.00f, +1.33f},
          {"alchiba", 12.140f, -24.73f, 4.02f, +0.32f}},
         {{0, 2}, {2, 1}, {1, 3}, {3, 0}, {3, 4}}},
        {"cancer",
         {{"acubens", 8.975f, 11.86f, 4.25f, +0.14f}, {"altarf", 8.275f, 9.19f, 3.52f, +1.48f},
          {"asellusaustralis", 8.745f, 18.15f, 3.94f, +1.08f}, {"asellusborealis", 8.721f, 21.47f, 4.66f, +0.02f},
          {"iota", 8.778f, 28.76f, 4.02f, +1.01f}},
         {{1, 2}, {2, 0}, {2, 3}, {3, 4}}},
        {"libra",
         {{"zubeneschamali", 15.283f, -9.38f, 2.61f, -0.11f}, {"zubenelgenubi", 14.848f, -16.04f, 2.75f, +0.15f},
          {"brachium", 15.068f, -25.28f, 3.29f, +1.70f}, {"zubenelhakrabi", 15.592f, -14.79f, 3.91f, +1.01f},
          {"upsilon", 15.617f, -28.14f, 3.58f, +1.38f}, {"tau", 15.644f, -29.78f, 3.66f, -0.17f}},
         {{1, 0}, {0, 3}, {3, 1}, {1, 2}, {3, 4}, {4, 5}}},
        {"capricornus",
         {{"denebalgedi", 21.784f, -16.13f, 2.85f, +0.29f}, {"dabih", 20.350f, -14.78f, 3.05f, +0.79f},
          {"algedi", 20.300f, -12.54f, 3.57f, +0.94f}, {"nashira", 21.668f, -16.66f, 3.68f, +0.32f},
          {"zeta", 21.444f, -22.41f, 3.74f, +1.00f}, {"theta", 21.099f, -17.23f, 4.07f, -0.01f},
          {"omega", 20.864f, -26.92f, 4.11f, +1.64f}, {"psi", 20.768f, -25.27f, 4.14f, +0.43f}},
         {{2, 1}, {1, 7}, {7, 6}, {6, 4}, {4, 0}, {0, 3}, {3, 5}, {5, 1}}},
        {"draco",
         {{"eltanin", 17.943f, 51.49f, 2.24f, +1.52f}, {"rastaban", 17.507f, 52.30f, 2.79f, +0.98f},
          {"grumium", 17.892f, 56.87f, 3.75f, +1.18f}, {"kuma", 17.536f, 55.18f, 4.87f, +0.26f},
          {"altais", 19.209f, 67.66f, 3.07f, +1.00f}, {"tyl", 19.803f, 70.27f, 3.83f, +0.89f},
          {"chi", 18.351f, 72.73f, 3.55f, +0.49f}, {"aldhibah", 17.146f, 65.71f, 3.17f, -0.12f},
          {"athebyne", 16.400f, 61.51f, 2.73f, +0.91f}, {"theta", 16.031f, 58.56f, 4.01f, +0.52f},
          {"edasich", 15.415f, 58.97f, 3.29f, +1.16f}, {"thuban", 14.073f, 64.38f, 3.65f, -0.05f},
          {"kappa", 12.558f, 69.79f, 3.87f, -0.13f}, {"giausar", 11.523f, 69.33f, 3.84f, +1.62f}},
         {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {2, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11},
          {11, 12}, {12, 13}}},
    };
    return list;
}

struct Vec3 {
    double x, y, z;
};

Vec3 UnitVector(double raHours, double decDegrees) {
    const double pi = std::numbers::pi;
    double ra = raHours * pi / 12, dec = decDegrees * pi / 180;
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// Radius in pixels of a star's disc: the brightest stars about 4.5, the faint ones 1.
float DiscRadius(float magnitude) { return std::clamp(3.5f - 0.6f * magnitude, 1.0f, 4.6f); }

// The colour of a black body (sRGB, white at 6500 K) by temperature.
struct BlackBody {
    float kelvin;
    int r, g, b;
};
constexpr BlackBody blackBodies[] = {
    {3000, 255, 180, 107}, {3500, 255, 196, 137}, {4000, 255, 209, 163}, {4500, 255, 219, 186},
    {5000, 255, 228, 206}, {5500, 255, 236, 224}, {6000, 255, 243, 239}, {6500, 255, 249, 253},
    {7000, 245, 243, 255}, {8000, 227, 233, 255}, {9000, 214, 225, 255}, {10000, 204, 219, 255},
    {12000, 191, 211, 255}, {15000, 179, 204, 255}, {20000, 168, 197, 255}, {30000, 159, 191, 255},
};

// A star's colour from its colour index: the temperature by Ballesteros'
// formula, the black body's colour at it, drawn more saturated than the eye
// sees it so that a disc of a few pixels still shows its hue (Betelgeuse
// orange-red, Rigel blue-white).
Colour StarColour(float colourIndex) {
    const float bv = std::clamp(colourIndex, -0.4f, 2.0f);
    const float kelvin = 4600 * (1 / (0.92f * bv + 1.7f) + 1 / (0.92f * bv + 0.62f));
    const BlackBody* upper = std::begin(blackBodies) + 1;
    while (upper + 1 < std::end(blackBodies) && upper->kelvin < kelvin) ++upper;
    const BlackBody& lower = *(upper - 1);
    const float t = Clamp01((kelvin - lower.kelvin) / (upper->kelvin - lower.kelvin));
    const Colour body = Mix(Rgb8(lower.r, lower.g, lower.b), Rgb8(upper->r, upper->g, upper->b), t);
    constexpr float saturation = 1.8f;
    const Colour white{1, 1, 1};
    const Colour c = white + (body - white) * saturation;
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
}

void DrawStar(Image& img, float x, float y, const Star& star) {
    const float r = DiscRadius(star.magnitude);
    const Colour colour = StarColour(star.colourIndex);
    // A soft halo twice the disc's size, then the disc itself.
    for (int py = int(y - 2 * r - 2); py <= int(y + 2 * r + 2); ++py)
        for (int px = int(x - 2 * r - 2); px <= int(x + 2 * r + 2); ++px) {
            float d = std::hypot(px + 0.5f - x, py + 0.5f - y);
            float halo = 0.35f * (1 - Smoothstep(r, 2 * r + 1.5f, d));
            BlendPixel(img, px, py, colour, halo);
        }
    FillShape(img, int(x - r - 1), int(y - r - 1), int(x + r + 2), int(y + r + 2), 4, colour,
              [=](float px, float py) { return (px - x) * (px - x) + (py - y) * (py - y) <= r * r; });
}

}  // namespace

bool WriteConstellation(const std::filesystem::path& outDir, const std::string& key) {
    const Figure* figure = nullptr;
    std::string marked;
    for (const Figure& f : Figures()) {
        const std::string name = f.key;
        if (key == name) figure = &f, marked.clear();
        else if (key.starts_with(name + "_")) figure = &f, marked = key.substr(name.size() + 1);
        if (figure) break;
    }
    if (!figure) return false;
    int markedIndex = -1;
    for (size_t i = 0; i < figure->stars.size(); ++i)
        if (marked == figure->stars[i].name) markedIndex = int(i);
    if (!marked.empty() && markedIndex < 0) return false;

    // Tangent-plane (gnomonic) projection around the mean direction of the stars.
    Vec3 centre{0, 0, 0};
    for (const Star& s : figure->stars) {
        Vec3 v = UnitVector(s.raHours, s.decDegrees);
        centre = {centre.x + v.x, centre.y + v.y, centre.z + v.z};
    }
    const double ra0 = std::atan2(centre.y, centre.x), dec0 = std::atan2(centre.z, std::hypot(centre.x, centre.y));
    std::vector<std::pair<double, double>> plane;
    for (const Star& s : figure->stars) {
        const double ra = s.raHours * std::numbers::pi / 12, dec = s.decDegrees * std::numbers::pi / 180;
        const double cosc = std::sin(dec0) * std::sin(dec) + std::cos(dec0) * std::cos(dec) * std::cos(ra - ra0);
        const double east = std::cos(dec) * std::sin(ra - ra0) / cosc;
        const double north = (std::cos(dec0) * std::sin(dec) - std::sin(dec0) * std::cos(dec) * std::cos(ra - ra0)) / cosc;
        plane.push_back({-east, -north});  // east to the left, north up
    }
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (auto [x, y] : plane) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    constexpr float margin = 15;
    const double span = std::max({maxX - minX, maxY - minY, 1e-6});
    const double scale = (questionPictureSize - 2 * margin) / span;
    auto screen = [&](size_t i) {
        return std::pair<float, float>{float(questionPictureSize / 2 + (plane[i].first - (minX + maxX) / 2) * scale),
                                       float(questionPictureSize / 2 + (plane[i].second - (minY + maxY) / 2) * scale)};
    };

    Image img(questionPictureSize, questionPictureSize);
    VerticalGradient(img, {Rgb8(4, 8, 28), Rgb8(10, 18, 48), Rgb8(3, 6, 20)});
    // Faint field stars, well below the figure's faintest.
    Rng rng(uint32_t(figure - Figures().data()) + 1);  // the same field for a figure with or without a ring
    for (int i = 0; i < 70; ++i) {
        int x = rng.below(128), y = rng.below(128);
        AddPixel(img, x, y, Colour{0.55f, 0.6f, 0.75f} * (0.12f + 0.18f * rng.uniform()));
    }
    // The stick figure, stopping short of the stars.
    for (auto [a, b] : figure->lines) {
        auto [x0, y0] = screen(size_t(a));
        auto [x1, y1] = screen(size_t(b));
        float len = std::hypot(x1 - x0, y1 - y0);
        float ga = (DiscRadius(figure->stars[size_t(a)].magnitude) + 2) / len;
        float gb = (DiscRadius(figure->stars[size_t(b)].magnitude) + 2) / len;
        if (ga + gb >= 1) continue;
        DrawLine(img, x0 + (x1 - x0) * ga, y0 + (y1 - y0) * ga, x1 - (x1 - x0) * gb, y1 - (y1 - y0) * gb, 1.3f,
                 Rgb8(70, 110, 190));
    }
    if (markedIndex >= 0) {
        // Green, a colour no star has. The ring goes under the stars and leaves a gap around each
        // neighbour it passes, so that it hides none of them (Alnilam's
        // ring runs between Alnitak and Mintaka).
        // Plain variables, not a structured binding: clang 14, which builds
        // the fuzz tree, cannot capture a binding in a lambda.
        const auto marked = screen(size_t(markedIndex));
        const float x = marked.first, y = marked.second;
        const float r = DiscRadius(figure->stars[size_t(markedIndex)].magnitude) + 4.5f;
        const Colour ringColour = Rgb8(90, 235, 120);
        std::vector<std::array<float, 3>> gaps;   // centre and radius
        for (size_t i = 0; i < figure->stars.size(); ++i) {
            if (int(i) == markedIndex) continue;
            auto [sx, sy] = screen(i);
            gaps.push_back({sx, sy, DiscRadius(figure->stars[i].magnitude) + 2.5f});
        }
        FillShape(img, int(x - r - 3), int(y - r - 3), int(x + r + 4), int(y + r + 4), 4, ringColour,
                  [=](float px, float py) {
                      if (std::abs(std::hypot(px - x, py - y) - r) >= 1.1f) return false;
                      return std::none_of(gaps.begin(), gaps.end(), [&](const std::array<float, 3>& g) {
                          return std::hypot(px - g[0], py - g[1]) < g[2];
                      });
                  });
    }
    for (size_t i = 0; i < figure->stars.size(); ++i) {
        auto [x, y] = screen(i);
        DrawStar(img, x, y, figure->stars[i]);
    }
    WritePng(outDir / ("sky_" + key + ".png"), img);
    return true;
}
