#pragma once

#include <string>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// What the player sees, in the game's own words, for every front-end.

// What an object in the crosshair is, in plain words: the thing, then what a press does to it.
// A pickup by its item's display name and count ("3 Wood: Pick up"), a tree or rock by its
// kind and the tools that mine it ("a tree: hit it with Hatchet or Axe"), something to use by
// its marker's label or its model's words and its invitation ("the supply box: Open"). Empty
// for anything the game has no word for: an object's own name never reaches the player.
std::string WhatItIs(const engine::Object& o);

// What the crosshair meets, as interacting and swinging choose it: the nearest solid thing the
// player's interaction ray finds now (what interact opens, picks up or sleeps in, and what a
// swing of the hand strikes, as far); without that ray, what the view's own ray reaches.
engine::Object* CrosshairTarget(engine::Engine& engine);

// Who a creature or an NPC is, for the news of its death: "a tribe guard", "a boar", "the big
// foot monster". Said by the figure it is drawn as; "a creature" when the game has no word.
std::string WhoItIs(const engine::Object& o);

// A cut scene is on when the world is seen from a camera that is not the player's own.
bool CutScenePlaying(engine::Engine& engine);

// A direction relative to the view, from a bearing in degrees (positive to the right):
// "ahead", "ahead-right", "right", "behind-right", "behind"...
std::string DirectionWord(float bearing);

}  // namespace castaway
