#pragma once

#include "picture/picture.h"

namespace boardmime {

// The ten pictures built into the program, named after the image components that hold them.
struct BuiltinPictures {
    Picture image1;  // 548 x 480 screenshot of the game window
    Picture image2;  // 37 x 37 black disc on lime, transparent
    Picture image3;  // 37 x 37 white disc on lime, transparent
    Picture image4;  // 96 x 22 resign button, usable
    Picture image5;  // 108 x 24 "Your Turn" label; pixel (1, 1) is the panel colour
    Picture image6;  // 96 x 22 resign button, greyed
    Picture image7;  // 108 x 24 "Opponent's Turn" label
    Picture image8;  // 39 x 39 backdrop patch for the left disc box
    Picture image9;  // 39 x 39 backdrop patch for the right disc box
    Picture image10; // 180 x 60 result panel
};

// Decoded once from the BMP files embedded at build time.
const BuiltinPictures& builtin_pictures();

} // namespace boardmime
