#pragma once
// The textured polygon node and the triangulation it draws with.

#include "Game/FilledPolygon/FilledPolygon.h"
#include "Game/FilledPolygon/Triangulate.h"
