/*
 * Holds two constant tables: the crops that become photo pictures and the licence records of the
 * photos they come from. The tables are joined by file name: the generator looks up a credit for
 * each picture's File and stops if there is none. Picture order here is also their order in the
 * manifest, after the emoji.
 */
#include "photo_list.hpp"

namespace tinfold::catalogsources {
namespace {

// Only photos whose sample-data documentation marks them public domain or CC0 (the
// catalogue's SOURCES.md repeats each licence). A 2 : 1 crop becomes a double-width
// picture. The "Photos" category uses each photo once.
constexpr PhotoPicture Pictures[] = {
    {"photo_astronaut", "astronaut.png", 0, 0, 512, 512, 200, 200, 32, 0.45f, 0.25f, "Photos",
     true},
    {"photo_astronaut_face", "astronaut.png", 120, 0, 220, 220, 110, 110, 24, 0.5f, 0.5f, "Space"},
    {"photo_astronaut_wide", "astronaut.png", 0, 30, 512, 256, 200, 100, 32, 0.45f, 0.4f, "Space"},
    {"photo_shuttle", "astronaut.png", 340, 0, 140, 280, 80, 160, 24, 0.5f, 0.4f, "Space"},
    {"photo_cat", "chelsea.png", 0, 38, 451, 225, 200, 100, 32, 0.5f, 0.5f, "Photos", true},
    {"photo_eye", "retina.jpg", 90, 90, 1231, 1231, 160, 160, 28, 0.5f, 0.5f, "Photos"},
    {"photo_cat_eyes", "chelsea.png", 110, 40, 260, 260, 130, 130, 28, 0.5f, 0.4f, "Animals"},
    {"photo_coffee", "coffee.png", 0, 50, 600, 300, 200, 100, 28, 0.5f, 0.5f, "Photos"},
    {"photo_coffee_cup", "coffee.png", 100, 0, 400, 400, 150, 150, 28, 0.5f, 0.4f, "Food"},
    {"photo_rocket", "rocket.jpg", 0, 53, 640, 320, 180, 90, 28, 0.5f, 0.5f, "Space"},
    {"photo_rocket_launch", "rocket.jpg", 106, 0, 427, 427, 140, 140, 28, 0.5f, 0.5f, "Photos"},
    {"photo_deep_field", "hubble_deep_field.jpg", 0, 0, 872, 872, 120, 120, 32, 0.5f, 0.5f,
     "Space"},
};

// One record serves every crop of its photo; astronaut.png, for example, is used by four pictures.
// File must match the name in the picture table exactly, including the extension, so a new photo
// needs its record here before it can be used.
constexpr PhotoCredit Credits[] = {
    {"astronaut.png", "public domain",
     "the astronaut Eileen Collins, NASA Great Images database; no known copyright "
     "restrictions, released into the public domain"},
    {"chelsea.png", "CC0-1.0", "Chelsea the cat; CC0 by the photographer, Stefan van der Walt"},
    {"coffee.png", "CC0-1.0",
     "coffee cup, courtesy of Pikolo Espresso Bar; CC0 by the photographer, Rachel Michetti"},
    {"rocket.jpg", "public domain",
     "launch of DSCOVR on Falcon 9, SpaceX Photos; released into the public domain by SpaceX"},
    {"retina.jpg", "CC0-1.0",
     "fundus photograph of a normal left eye, Wikimedia Commons; Mikael Haggstrom, CC0 1.0 "
     "Universal Public Domain Dedication"},
    {"hubble_deep_field.jpg", "public domain",
     "Hubble eXtreme Deep Field, HubbleSite; captured by NASA, may be freely used in the "
     "public domain"},
};

}  // namespace

// The span refers to a table with static storage, so it and the string views inside stay valid for
// the whole run.
std::span<const PhotoPicture> PhotoPictures() {
  return Pictures;
}

std::span<const PhotoCredit> PhotoCredits() {
  return Credits;
}

}  // namespace tinfold::catalogsources
