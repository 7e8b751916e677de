#pragma once
// Every type a scene file may name: the platform's components and the game's behaviours.
namespace tw { class TypeRegistry; }

void registerGameTypes(tw::TypeRegistry& r);
