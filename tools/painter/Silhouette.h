// The tree's silhouette as the painter reads it from resources/tree_silhouette.txt: per row of
// the main picture, the spans of opaque pixels and what each is made of, and the rows where the
// tiers of boughs end on each side.
#pragma once

#include <string>
#include <vector>

struct SilhouetteSpan {
    int first;     // first opaque x
    int last;      // last opaque x, inclusive
    char material; // g boughs, t trunk, r red stand, f dark parts, h bolt holes
};

struct Silhouette {
    int width = 0;
    int height = 0;
    std::vector<std::vector<SilhouetteSpan>> rows; // top row first
    std::vector<int> leftTierEnds;                 // rows, ascending
    std::vector<int> rightTierEnds;
};

// Reads a silhouette of `width` x `height`: every row once, in order, spans ascending and apart.
bool ReadSilhouette(const std::string& path, int width, int height, Silhouette& out, std::string& error);
