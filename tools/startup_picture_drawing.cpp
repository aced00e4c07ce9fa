// SPDX-License-Identifier: MIT
// Sections: palette indices and layout boxes; pixel helpers; title lines;
// monitor case, ledge and foot; the planet on the screen; credit lines.
#include "tools/startup_picture_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tools/text_mask.h"

namespace {

enum Index : std::uint8_t {
  kBlack = 0,
  kDarkYellow = 3,
  kDarkBlue = 4,
  kLightGray = 7,
  kGray = 8,
  kGreen = 10,
  kYellow = 11,
  kWhite = 15,
};

// Inclusive pixel boxes; the picture's description fixes where each part goes.
struct Box {
  int left, top, right, bottom;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

constexpr Box kTitle{6, 6, 225, 28};
constexpr Box kSubtitle{30, 39, 197, 54};
constexpr Box kCase{25, 67, 205, 212};
constexpr Box kLedge{72, 213, 157, 220};
constexpr Box kNeck{80, 222, 149, 228};
constexpr Box kBase{60, 229, 169, 234};
constexpr Box kFirstCredit{13, 254, 212, 264};
constexpr Box kSecondCredit{6, 276, 217, 287};

constexpr Box kScreenRecess{37, 78, 193, 199};
constexpr Box kScreen{39, 80, 191, 197};
constexpr Box kPowerLight{134, 216, 135, 217};
constexpr Box kPowerButton{141, 215, 151, 218};

const std::string kFontDir = "/usr/share/fonts/truetype/dejavu/";

// A fixed seed: regenerating gives the same speckles, so the committed files
// only change when the drawing does.
std::mt19937 speckleSource(19970109);

bool Chance(int perMille) {
  return static_cast<int>(speckleSource() % 1000) < perMille;
}

// Moves `count` randomly chosen elements to the front. Written out rather than
// std::shuffle, whose order differs between standard libraries.
template <typename T>
void ChooseFront(std::vector<T>& items, std::size_t count) {
  if (count > items.size()) {
    std::fprintf(stderr, "only %zu places for %zu speckles\n", items.size(), count);
    std::exit(1);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t pick = i + speckleSource() % (items.size() - i);
    std::swap(items[i], items[pick]);
  }
}

void FillBox(IndexedPicture& picture, const Box& box, std::uint8_t index) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      picture.at(x, y) = index;
    }
  }
}

// A raised box: lit from the top left, shaded to the bottom right.
void DrawRaisedBox(IndexedPicture& picture, const Box& box, int bevel, std::uint8_t face,
                   std::uint8_t light, std::uint8_t shade) {
  FillBox(picture, box, face);
  for (int i = 0; i < bevel; ++i) {
    for (int x = box.left + i; x <= box.right - i; ++x) {
      picture.at(x, box.top + i) = light;
      picture.at(x, box.bottom - i) = shade;
    }
    for (int y = box.top + i; y <= box.bottom - i; ++y) {
      picture.at(box.left + i, y) = light;
      picture.at(box.right - i, y) = shade;
    }
  }
}

void CutCorners(IndexedPicture& picture, const Box& box, int size, bool top, bool bottom) {
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size - i; ++j) {
      if (top) {
        picture.at(box.left + j, box.top + i) = kBlack;
        picture.at(box.right - j, box.top + i) = kBlack;
      }
      if (bottom) {
        picture.at(box.left + j, box.bottom - i) = kBlack;
        picture.at(box.right - j, box.bottom - i) = kBlack;
      }
    }
  }
}

void Speckle(IndexedPicture& picture, const Box& box, std::uint8_t on, int darkPerMille,
             int lightPerMille) {
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      if (picture.at(x, y) != on) {
        continue;
      }
      if (Chance(darkPerMille)) {
        picture.at(x, y) = kGray;
      } else if (Chance(lightPerMille)) {
        picture.at(x, y) = kWhite;
      }
    }
  }
}

void Stamp(IndexedPicture& picture, const TextMask& mask, int left, int top, std::uint8_t index) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.at(x, y)) {
        picture.at(left + x, top + y) = index;
      }
    }
  }
}

// Letters with a shadow cast toward the bottom right, `depth` pixels deep;
// letters and shadow together fill the box.
void DrawShadedTitle(IndexedPicture& picture, const std::string& text, const Box& box, int depth,
                     std::uint8_t shadow) {
  const TextMask letters = TextFittedToBox(text, kFontDir + "DejaVuSans-BoldOblique.ttf",
                                           box.width() - depth, box.height() - depth);
  for (int offset = depth; offset >= 1; --offset) {
    Stamp(picture, letters, box.left + offset, box.top + offset, shadow);
  }
  Stamp(picture, letters, box.left, box.top, kWhite);
}

// Small letters on the hinted grid, spaced a little wider until they fill the
// box's width; their size is chosen so that little widening is needed.
void DrawCredit(IndexedPicture& picture, const std::string& text, int pixelSize, const Box& box) {
  const std::string fontFile = kFontDir + "DejaVuSans-Bold.ttf";
  for (double spacing = 0.0; spacing <= 1.0; spacing += 0.01) {
    const TextMask mask = HintedText(text, fontFile, pixelSize, spacing);
    if (mask.width == box.width() && mask.height == box.height()) {
      Stamp(picture, mask, box.left, box.top, kYellow);
      return;
    }
  }
  std::fprintf(stderr, "cannot fit \"%s\" to %d x %d\n", text.c_str(), box.width(), box.height());
  std::exit(1);
}

void DrawMonitor(IndexedPicture& picture) {
  DrawRaisedBox(picture, kCase, 2, kLightGray, kWhite, kGray);
  CutCorners(picture, kCase, 3, true, false);
  // The screen sits in a recess, so its frame is lit the other way round.
  DrawRaisedBox(picture, kScreenRecess, 2, kBlack, kGray, kWhite);
  FillBox(picture, kScreen, kBlack);
  Speckle(picture, kCase, kLightGray, 60, 20);

  DrawRaisedBox(picture, kLedge, 1, kLightGray, kWhite, kGray);
  CutCorners(picture, kLedge, 2, false, true);
  for (int y = kLedge.top + 2; y <= kLedge.bottom - 2; y += 2) {
    for (int x = kLedge.left + 6; x <= kLedge.left + 30; ++x) {
      picture.at(x, y) = kGray;
    }
  }
  FillBox(picture, kPowerLight, kGreen);
  DrawRaisedBox(picture, kPowerButton, 1, kLightGray, kWhite, kGray);
}

void DrawFoot(IndexedPicture& picture) {
  DrawRaisedBox(picture, kNeck, 1, kLightGray, kWhite, kGray);
  for (int x = kNeck.left + 1; x < kNeck.right; ++x) {
    picture.at(x, kNeck.top) = kGray;  // in the shadow of the ledge
  }
  DrawRaisedBox(picture, kBase, 1, kLightGray, kWhite, kGray);
  CutCorners(picture, kBase, 2, true, true);
  Speckle(picture, kNeck, kLightGray, 60, 20);
  Speckle(picture, kBase, kLightGray, 60, 20);
}

// The planet is worked out in space: x to the right, y down, z toward the
// viewer, the origin at the globe's centre.

struct Vec {
  double x, y, z;
};

double Dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec Normalised(const Vec& v) {
  const double length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kGlobeRadius = 27.0;
constexpr double kRingInner = 35.0;
constexpr double kRingOuter = 57.0;
constexpr double kCentreX = 115.0;
constexpr double kCentreY = 138.0;

// The ring plane, tilted 20 degrees and opened 22 degrees toward the viewer.
const Vec kRingNormal = [] {
  const double tilt = -20.0 * kPi / 180.0;
  const double opening = 22.0 * kPi / 180.0;
  return Vec{std::sin(tilt) * std::cos(opening), -std::cos(tilt) * std::cos(opening),
             std::sin(opening)};
}();
const Vec kToLight = Normalised({-0.55, -0.65, 0.55});

// Brightness of the ring material by distance from the planet's centre: a dim
// inner ring, a bright middle one, a dark gap, a medium outer one.
double RingBrightness(double radius) {
  if (radius < 40.0) {
    return 0.42;
  }
  if (radius < 47.5) {
    return 0.95;
  }
  if (radius < 49.5) {
    return 0.0;
  }
  return 0.66;
}

// True when the line from `point` toward the light meets the globe.
bool GlobeShadows(const Vec& point) {
  const double b = Dot(point, kToLight);
  const double c = Dot(point, point) - kGlobeRadius * kGlobeRadius;
  return b < 0.0 && b * b - c > 0.0;
}

// True when the line from `point` toward the light crosses the ring.
bool RingShadows(const Vec& point) {
  const double along = Dot(kRingNormal, kToLight);
  const double s = -Dot(kRingNormal, point) / along;
  if (s <= 0.0) {
    return false;
  }
  const Vec hit{point.x + s * kToLight.x, point.y + s * kToLight.y, point.z + s * kToLight.z};
  const double radius = std::sqrt(Dot(hit, hit));
  return radius >= kRingInner && radius <= kRingOuter && RingBrightness(radius) > 0.0;
}

// Light on the globe with dark belts parallel to the ring.
double GlobeBrightness(const Vec& surface) {
  const Vec normal{surface.x / kGlobeRadius, surface.y / kGlobeRadius, surface.z / kGlobeRadius};
  const double latitude = Dot(normal, kRingNormal);
  const bool belt = std::fabs(latitude - 0.28) < 0.09 || std::fabs(latitude + 0.12) < 0.07 ||
                    std::fabs(latitude - 0.62) < 0.06;
  double light = std::max(0.0, Dot(normal, kToLight));
  if (belt) {
    light *= 0.72;
  }
  if (RingShadows(surface)) {
    light *= 0.3;
  }
  return 0.06 + 0.94 * light;
}

// Four shades from black to white, dithered on a 4 x 4 ordered grid.
std::uint8_t Shade(double brightness, int x, int y) {
  static constexpr std::array<std::uint8_t, 4> kLevels{kBlack, kGray, kLightGray, kWhite};
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const double scaled = std::clamp(brightness, 0.0, 1.0) * 3.0;
  const int base = std::min(2, static_cast<int>(scaled));
  const double threshold = (kBayer[y % 4][x % 4] + 0.5) / 16.0;
  return kLevels[scaled - base > threshold ? base + 1 : base];
}

struct PlanetPixel {
  bool globe = false;  // the globe shows here, not covered by the ring
  bool ringEdge = false;
  std::uint8_t index = kBlack;
};

PlanetPixel PlanetAt(int x, int y) {
  const double dx = x - kCentreX;
  const double dy = y - kCentreY;
  const double distanceSquared = dx * dx + dy * dy;
  const bool onGlobe = distanceSquared <= kGlobeRadius * kGlobeRadius;
  const double globeZ = onGlobe ? std::sqrt(kGlobeRadius * kGlobeRadius - distanceSquared) : 0.0;

  const double ringZ = -(kRingNormal.x * dx + kRingNormal.y * dy) / kRingNormal.z;
  const Vec onRing{dx, dy, ringZ};
  const double ringRadius = std::sqrt(Dot(onRing, onRing));
  const bool ringHere = ringRadius >= kRingInner && ringRadius <= kRingOuter;
  const bool ringInFront = ringHere && (!onGlobe || ringZ > globeZ);

  PlanetPixel pixel;
  if (ringInFront) {
    const double brightness = GlobeShadows(onRing) ? 0.04 : RingBrightness(ringRadius);
    pixel.index = Shade(brightness, x, y);
    pixel.ringEdge = ringRadius > kRingOuter - 0.8 || ringRadius < kRingInner + 0.8;
  } else if (onGlobe) {
    pixel.index = Shade(GlobeBrightness({dx, dy, globeZ}), x, y);
    pixel.globe = true;
  }
  return pixel;
}

void DrawPlanet(IndexedPicture& picture) {
  std::vector<std::pair<int, int>> litGlobe;
  std::vector<std::pair<int, int>> ringEdges;
  for (int y = kScreen.top; y <= kScreen.bottom; ++y) {
    for (int x = kScreen.left; x <= kScreen.right; ++x) {
      const PlanetPixel pixel = PlanetAt(x, y);
      picture.at(x, y) = pixel.index;
      if (pixel.globe && pixel.index != kBlack) {
        litGlobe.emplace_back(x, y);
      }
      if (pixel.ringEdge && pixel.index != kBlack) {
        ringEdges.emplace_back(x, y);
      }
    }
  }
  constexpr std::size_t kYellowSpeckles = 26;
  constexpr std::size_t kDarkYellowSpeckles = 2;
  constexpr std::size_t kBlueRingPixels = 7;
  ChooseFront(litGlobe, kYellowSpeckles + kDarkYellowSpeckles);
  ChooseFront(ringEdges, kBlueRingPixels);
  for (std::size_t i = 0; i < kYellowSpeckles + kDarkYellowSpeckles; ++i) {
    const auto [x, y] = litGlobe[i];
    picture.at(x, y) = i < kDarkYellowSpeckles ? kDarkYellow : kYellow;
  }
  for (std::size_t i = 0; i < kBlueRingPixels; ++i) {
    const auto [x, y] = ringEdges[i];
    picture.at(x, y) = kDarkBlue;
  }
}

}  // namespace

IndexedPicture DrawStartupPicture() {
  IndexedPicture picture(233, 292);
  DrawShadedTitle(picture, "Orbit Simulation", kTitle, 2, kGray);
  DrawShadedTitle(picture, "for Windows 95 & NT", kSubtitle, 1, kLightGray);
  DrawMonitor(picture);
  DrawPlanet(picture);
  DrawFoot(picture);
  DrawCredit(picture, "A re-creation in portable C++20", 11, kFirstCredit);
  DrawCredit(picture, "Orbit Simulator, free software", 12, kSecondCredit);
  return picture;
}
